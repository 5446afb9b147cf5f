/*
 * Runs external programs with a limit on how many are alive at once, and returns their exit codes
 * and output in command order. Each child writes to a file of its own rather than a pipe, so it
 * cannot stall on a full pipe while the parent waits for another. runChildren starts children up
 * to the limit, waits for one to end, and refills; the files are read and removed once the loop is
 * over.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

extern char **environ;

namespace tovan51::testing {
namespace {

// Starts one command with both output streams going to a fresh file.
pid_t start(const ChildCommand &command, const std::string &outputFile)
{
    if (command.argv.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: standard output is opened first, then standard
    // error is made a copy of it, so both share one file position and do not overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!command.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
    std::vector<char *> args;
    for (const std::string &a : command.argv)
        args.push_back(const_cast<char *>(a.c_str()));
    // The argument array must end in a null pointer. The others point into command.argv, which has
    // to stay unchanged until the spawn returns.
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument must be the program's path.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string takeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

}  // namespace

ChildResult runChild(const std::vector<std::string> &argv, const std::string &folder)
{
    return runChildren({ChildCommand{argv, folder}}, 1).front();
}

std::vector<ChildResult> runChildren(const std::vector<ChildCommand> &commands, int parallel)
{
    std::vector<ChildResult> results(commands.size());
    std::vector<std::string> outputs(commands.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    // The process id and index keep names apart within one call. Indexes restart at 0 in the next
    // call, so calls in one process must not overlap.
    auto outputFile = [](std::size_t i) {
        return "/tmp/tovan51-child-" + std::to_string(::getpid()) + "-" + std::to_string(i) + ".out";
    };
    while (next < commands.size() || !running.empty()) {
        // The limit must be at least 1; with 0 nothing would start and the outer loop would not
        // end.
        while (next < commands.size() && static_cast<int>(running.size()) < parallel) {
            pid_t pid = start(commands[next], outputFile(next));
            // A command that could not be started is passed over and keeps its exit code of -1.
            if (pid > 0)
                running[pid] = next;
            ++next;
        }
        // With no child running there is nothing to wait for; the outer condition decides whether
        // commands remain.
        if (running.empty())
            continue;
        int status = 0;
        // Waits for any child of this process, so one started elsewhere may be reaped here too; it
        // is not in the map and is ignored.
        pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        auto it = running.find(done);
        if (it == running.end())
            continue;
        // A child killed by a signal has no exit code and keeps -1.
        if (WIFEXITED(status))
            results[it->second].exitCode = WEXITSTATUS(status);
        running.erase(it);
    }
    for (std::size_t i = 0; i < commands.size(); ++i)
        results[i].output = takeFile(outputFile(i));
    return results;
}

}  // namespace tovan51::testing
