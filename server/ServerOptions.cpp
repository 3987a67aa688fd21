/*
 * Turns the command line into Options and reads the password from a file or the environment. Each
 * argument is either `--name=value` or `--name value`. Whole-number options share one table of
 * limits, while score bounds go through `parseScore`. Checks that involve several options run only
 * after every argument is read, so their order on the command line is free.
 */
#include "ServerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zscore {

static void usage() {
  std::fprintf(stderr,
               "usage: zentara-scored --listen HOST:PORT --db FILE [--password-file FILE]\n"
               "  [--threads N] [--max-connections N] [--per-ip-connections N]\n"
               "  [--timeout SECONDS] [--rate-limit PER_MINUTE (0 = off)]\n"
               "  [--min-score N] [--max-score N] [--max-db-bytes N]\n"
               "  [--access-log FILE|-|off] [--cache-max-age SECONDS]\n"
               "  [--trusted-proxy ADDRESS]\n"
               "The password comes from --password-file or ZENTARA_SCORE_PASSWORD.\n");
}

// Accepts ASCII digits only, leading zeros included. The test before each step rejects v*10+d >
// maxValue without overflowing. Example with maxValue 64: "65" has v=6 at '5', and (64-5)/10 = 5 <
// 6 rejects it; "64" passes because (64-4)/10 = 6.
static bool parseUnsigned(const std::string& s, unsigned long long maxValue, unsigned long long& out) {
  if (s.empty() || s.size() > 20) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    if (v > (maxValue - static_cast<unsigned>(c - '0')) / 10) return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  out = v;
  return true;
}

// Whole-number options: their largest value, and whether 0 (off) is allowed.
struct UnsignedOption {
  const char* name;
  unsigned long long maxValue;
  bool zeroAllowed;
  // A pointer to member, so one assignment in `parseOptions` can set whichever field the matched
  // entry names.
  unsigned Options::*field;
};

constexpr UnsignedOption kUnsignedOptions[] = {
    {"--threads", 64, false, &Options::threads},
    {"--max-connections", 100000, false, &Options::maxConnections},
    {"--per-ip-connections", 100000, true, &Options::perIpConnections},
    {"--timeout", 3600, false, &Options::timeoutSeconds},
    {"--rate-limit", 1000000, true, &Options::ratePerMinute},
    {"--cache-max-age", 86400, true, &Options::cacheMaxAge},
};

static const UnsignedOption* unsignedOption(const std::string& name) {
  for (const UnsignedOption& u : kUnsignedOptions)
    if (name == u.name) return &u;
  return nullptr;
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    auto eq = arg.find('=');
    // Only `--` arguments split at their first '='. A later repeat of an option overrides the
    // earlier one.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else if (arg == "--help" || arg == "-h") {
      usage();
      std::exit(0);
    } else if (i + 1 < argc) {
      // The next argument is taken as the value whatever it looks like, so "--listen --db" gives
      // `--listen` the value "--db".
      value = argv[++i];
    } else {
      std::fprintf(stderr, "zentara-scored: %s needs a value\n", arg.c_str());
      return false;
    }
    unsigned long long n = 0;
    auto number = [&](unsigned long long maxValue) {
      if (!parseUnsigned(value, maxValue, n)) {
        std::fprintf(stderr, "zentara-scored: bad value for %s\n", arg.c_str());
        return false;
      }
      return true;
    };
    if (arg == "--listen") {
      o.listen = value;
    } else if (arg == "--db") {
      o.db = value;
    } else if (arg == "--password-file") {
      o.passwordFile = value;
    } else if (arg == "--password") {
      // Refused because a command line can be read by other processes through the process list.
      std::fprintf(stderr,
                   "zentara-scored: the password is never taken from the command line; "
                   "use --password-file or ZENTARA_SCORE_PASSWORD\n");
      return false;
    } else if (arg == "--trusted-proxy") {
      o.trustedProxy = value;
    } else if (arg == "--access-log") {
      o.accessLog = value;
    } else if (const UnsignedOption* u = unsignedOption(arg)) {
      // The bound checks keep n within `unsigned`, since every table maximum is at most 1000000.
      if (!number(u->maxValue) || (n == 0 && !u->zeroAllowed)) return false;
      o.*(u->field) = static_cast<unsigned>(n);
    } else if (arg == "--max-db-bytes") {
      if (!number(~0ULL)) return false;
      o.maxDbBytes = n;
    } else if (arg == "--min-score" || arg == "--max-score") {
      auto v = parseScore(value);
      if (!v) {
        std::fprintf(stderr, "zentara-scored: bad value for %s\n", arg.c_str());
        return false;
      }
      (arg == "--min-score" ? o.range.min : o.range.max) = *v;
    } else {
      std::fprintf(stderr, "zentara-scored: unknown option %s\n", arg.c_str());
      return false;
    }
  }
  // Checked after the loop, so these options may come anywhere.
  if (o.listen.empty() || o.db.empty()) {
    usage();
    return false;
  }
  if (o.range.min > o.range.max) {
    std::fprintf(stderr, "zentara-scored: --min-score is above --max-score\n");
    return false;
  }
  return true;
}

// The file wins over the environment, and its first line is kept whatever bytes it holds. The
// environment variable is unset on every path. An empty result is an error, so the server never
// runs without a password.
bool readPassword(const Options& o, std::string& password, std::string& error) {
  if (!o.passwordFile.empty()) {
    std::ifstream in(o.passwordFile, std::ios::binary);
    if (!in) {
      error = "cannot read the password file";
      return false;
    }
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    password = cleanPassword(raw);
  } else if (char* env = std::getenv("ZENTARA_SCORE_PASSWORD")) {
    password = cleanPassword(env);
    // Unsetting alone leaves the bytes where /proc/PID/environ shows them.
    explicit_bzero(env, std::strlen(env));
  }
  // Nothing below us needs it in the environment.
  unsetenv("ZENTARA_SCORE_PASSWORD");
  if (password.empty()) {
    error = "no password: give --password-file FILE or set ZENTARA_SCORE_PASSWORD";
    return false;
  }
  return true;
}

}  // namespace zscore
