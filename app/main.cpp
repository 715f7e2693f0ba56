// The program's entry: picks the backend from the command line and runs the game.
#include "app/app.h"
#include "app/online.h"
#include "app/runner.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include <cstdio>
#include <cstdlib>
#include <string>

static const char usage[] =
    "usage: tomuvaki [--window] [--headless] [--frames N] [--script FILE] [--out DIR] [--step MS] [--data DIR]\n"
    "                [--host [PORT] [--wait-for N] | --join ADDRESS[:PORT]] [--players N]\n"
    "                [--scale sharp|integer|nearest]\n";

[[noreturn]] static void badCommandLine(const std::string& why) {
    std::fprintf(stderr, "tomuvaki: %s\n%s", why.c_str(), usage);
    std::exit(2);
}

[[noreturn]] static OnlineOptions::Role badRole() { badCommandLine("--host and --join exclude each other"); }

static long numberOption(const std::string& option, const char* text, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high)
        badCommandLine(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

static ScaleMode scaleOption(const char* text) {
    std::string known;
    for (const ScaleModeName& scale : scaleModeNames) {
        if (std::string(text) == scale.name) return scale.mode;
        known += known.empty() ? scale.name : std::string("|") + scale.name;
    }
    badCommandLine(std::string("--scale wants ") + known + ", not " + text);
}

struct CommandLine {
    BackendOptions backend;
    bool scaleGiven = false;
    bool headlessAsked = false;
    long frames = 0;
    std::string script, out = ".", data;
    OnlineOptions online;
};

static CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) badCommandLine(option + " wants a value");
            return argv[++i];
        };
        if (option == "--window") line.backend.windowed = true;
        else if (option == "--headless") line.headlessAsked = true;
        else if (option == "--frames") line.frames = numberOption(option, value(), 1, 100000000);
        else if (option == "--script") line.script = value();
        else if (option == "--out") line.out = value();
        else if (option == "--step") line.backend.tickStep = int(numberOption(option, value(), 1, 60000));
        else if (option == "--data") line.data = value();
        else if (option == "--scale") {
            line.backend.scale = scaleOption(value());
            line.scaleGiven = true;
        } else if (option == "--host") {
            line.online.role = line.online.role == OnlineOptions::Join ? badRole() : OnlineOptions::Host;
            const bool portGiven = i + 1 < argc && argv[i + 1][0] != '-';
            if (portGiven) line.online.port = uint16_t(numberOption(option, value(), 1, 65535));
        } else if (option == "--join") {
            line.online.role = line.online.role == OnlineOptions::Host ? badRole() : OnlineOptions::Join;
            std::string why;
            if (!parseHostAddress(value(), line.online.address, line.online.port, why)) badCommandLine(why);
        } else if (option == "--players") line.online.players = int(numberOption(option, value(), 1, 4));
        else if (option == "--wait-for") line.online.waitFor = int(numberOption(option, value(), 1, 4));
        else badCommandLine("unknown option " + option);
    }
    if (line.online.role != OnlineOptions::Host && line.online.waitFor)
        badCommandLine("--wait-for is for the host");
    if (line.online.role == OnlineOptions::None && line.online.players != 1)
        badCommandLine("--players is for --host or --join");
    // A script or a frame count runs on the repeatable clock of the headless backend.
    bool headless = line.headlessAsked || line.frames || !line.script.empty();
    if (headless && line.backend.windowed) badCommandLine("--window shows a window; it cannot run headless");
    line.backend.kind = headless ? BackendKind::Headless : BackendKind::Sdl;
    return line;
}

int main(int argc, char** argv) {
    CommandLine line = readCommandLine(argc, argv);
    installEmbeddedResources();
    if (!line.data.empty()) setDataDirectory(line.data);
    if (!line.script.empty()) {
        std::string error;
        if (!loadScript(line.script, error)) {
            std::fprintf(stderr, "tomuvaki: %s\n", error.c_str());
            return 2;
        }
    }
    if (!startBackend(line.backend)) {
        std::fprintf(stderr, "tomuvaki: the display cannot be started (try --headless)\n");
        return 1;
    }
    const bool scripted = line.backend.kind == BackendKind::Headless;
    if (scripted) {
        setFrameLimit(uint32_t(line.frames));
        setDumpDirectory(line.out);
        startRunner();
    }
    if (line.scaleGiven) chooseDisplayScale(line.backend.scale);
    setOnlineOptions(line.online);
    int exitCode = WinMain(nullptr, nullptr, "", 1);
    if (onlineFailed()) exitCode = ONLINE_FAILED_EXIT;
    if (onlineDesynced()) exitCode = ONLINE_DESYNC_EXIT;
    if (scripted) finishRunner();
    stopBackend();
    return exitCode;
}
