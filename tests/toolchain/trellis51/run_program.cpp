/*
 * Starts a program, gathers its output through one pipe and returns it with the exit code.
 * readHexWithSrecCat builds on this: it has srec_cat turn a hex file into a binary file beside it,
 * loads that and removes it. The folder of the hex file must therefore be writable.
 */
#include "run_program.h"

#include "omf_builder.h"

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace trellis::testing {

ProgramResult runProgram(const std::vector<std::string> &args, const std::string &workingDirectory)
{
    ProgramResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // posix_spawn needs a null at the end. It does not search PATH, so args must begin with the
    // program's path.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this end stays open here, the read below would never see the end of the output.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Reading comes before waiting, since a child that fills the pipe would otherwise block
    // forever.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, as does one that never started.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

HexImage readHexWithSrecCat(const std::string &hexPath)
{
    HexImage image;
    const std::string binary = hexPath + ".bin";
    ProgramResult r = runProgram({SUITE_TOOL_SREC_CAT, hexPath, "-intel", "-o", binary, "-binary"});
    image.warnings = r.output;
    image.ok = r.exitCode == 0;
    const std::string bytes = readText(binary);
    image.bytes.assign(bytes.begin(), bytes.end());
    std::remove(binary.c_str());
    return image;
}

}  // namespace trellis::testing
