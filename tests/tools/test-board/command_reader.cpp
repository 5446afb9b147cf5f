/*
 * Sorts a line's bytes, one per call, into whole command frames, download starts and program
 * input. feed is a state machine: bytes that may open a command are held until later ones decide,
 * and a byte that breaks the pattern is handed to plain, which reads it as if nothing were
 * pending. Events are appended to the caller's vector in line order.
 */
#include "command_reader.h"

#include "protocol.h"

namespace testtools {

namespace {
bool isFrameDigit(std::uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F'); }
}  // namespace

void CommandReader::feed(std::uint8_t byte, bool downloadPrepared, std::vector<LineEvent> &events)
{
    switch (state_) {
    case State::Plain: plain(byte, downloadPrepared, events); return;
    case State::InFrame:
        // Tested before appending, so digits fill held_ to kMaxFrameText at most, '<' included; a
        // longer run falls through and becomes program input.
        if (isFrameDigit(byte) && held_.size() < vantor::kMaxFrameText) {
            held_ += static_cast<char>(byte);
            return;
        }
        if (byte == '>') {
            held_ += '>';
            if (vantor::decodeFrame(held_).outcome != vantor::Decoded::Outcome::NotAFrame) {
                state_ = State::FrameDone;
                return;
            }
            events.push_back({LineEvent::Kind::ProgramInput, held_});
            held_.clear();
            state_ = State::Plain;
            return;
        }
        // Not a frame after all: what was held is the program's, and the
        // byte that broke it is read afresh.
        events.push_back({LineEvent::Kind::ProgramInput, held_});
        break;
    case State::FrameDone:
        if (byte == '\r') {
            events.push_back({LineEvent::Kind::Execute, held_});
            held_.clear();
            state_ = State::Plain;
            return;
        }
        break;  // a frame without its CR is not a command
    case State::SawD:
        if (byte == '\r') {
            events.push_back({LineEvent::Kind::StartDownload, {}});
            state_ = State::Plain;
            return;
        }
        events.push_back({LineEvent::Kind::ProgramInput, "D"});
        break;
    }
    // Cleared before plain, which may hold a new start: after "<1" a second '<' emits "<1" and
    // opens a frame anew.
    held_.clear();
    state_ = State::Plain;
    plain(byte, downloadPrepared, events);
}

void CommandReader::plain(std::uint8_t byte, bool downloadPrepared, std::vector<LineEvent> &events)
{
    if (byte == '<') {
        held_.assign(1, '<');
        state_ = State::InFrame;
    } else if (byte == 'D' && downloadPrepared) {
        state_ = State::SawD;
    } else if (!events.empty() && events.back().kind == LineEvent::Kind::ProgramInput) {
        // Joins input within one vector: a held 'D' followed by 'x' gives one event "Dx", not two.
        events.back().bytes += static_cast<char>(byte);
    } else {
        events.push_back({LineEvent::Kind::ProgramInput, std::string(1, static_cast<char>(byte))});
    }
}

}  // namespace testtools
