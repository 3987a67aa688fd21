/*
 * Turns the argument list into a CommandLine one option at a time, and options that take a value
 * consume the next argument. The first bad option stops parsing, with a message in *error and no
 * result.
 */
#include "shell/CommandLine.h"

#include <charconv>

namespace zen {
namespace {

template <typename T>
bool parseNumber(const std::string& text, T& out) {
  // The whole text must be a number, so "12x", an empty text and values that overflow T all fail.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* commandLineHelp() {
  return "Usage: zentara [options]\n"
         "  --frames N           end after N frames, as the window's close button does (settings saved)\n"
         "  --screenshot FILE    on exit, save the last presented frame (BMP, or PNG by extension)\n"
         "  --seed N             fixed random seed\n"
         "  --headless           no window, no audio; the frame loop runs unpaced\n"
         "  --input-script FILE  input fed frame by frame (see README)\n"
         "  --trace FILE         one JSON object per presented frame\n"
         "  --renderer NAME      auto (default), gl or cpu; also ZENTARA_RENDERER. auto draws on the\n"
         "                       CPU when OpenGL would be a software rasteriser or is missing\n"
         "  --help               this text\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value so the loop resumes after it; a missing value sets the message and
    // fails.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--frames") {
      // A negative count such as -3 parses but is refused here.
      if (!value(v) || !parseNumber(v, cl.automation.maxFrames) || cl.automation.maxFrames < 0) {
        *error = "--frames needs a number of frames";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      uint64_t s = 0;
      // seed is an unsigned 64-bit value, so from_chars refuses a leading minus.
      if (!value(v) || !parseNumber(v, s)) {
        *error = "--seed needs a number";
        return std::nullopt;
      }
      cl.seed = s;
    } else if (a == "--screenshot") {
      // On failure the message left by value stands, "--screenshot needs a value".
      if (!value(cl.automation.screenshotPath)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(cl.automation.tracePath)) return std::nullopt;
    } else if (a == "--renderer") {
      // The assignment inside the condition both stores the choice and tests it, and an empty
      // result counts as an unknown name.
      if (!value(v) || !(cl.renderer = parseRendererChoice(v))) {
        *error = "--renderer needs auto, gl or cpu";
        return std::nullopt;
      }
    } else if (a == "--input-script") {
      if (!value(cl.automation.inputScriptPath)) return std::nullopt;
    } else {
      *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace zen
