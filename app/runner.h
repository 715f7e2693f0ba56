// The scripted headless runner: a script of timed events, delivered at the flips, with state dumps.
#pragma once
#include <cstdint>
#include <istream>
#include <string>

// Reads a script; on a bad line sets error to "NAME:LINE: what is wrong" and returns false.
bool parseScript(std::istream& in, const std::string& name, std::string& error);
bool loadScript(const std::string& path, std::string& error);
void setFrameLimit(uint32_t frames);          // the quit message after that many flips
void setDumpDirectory(const std::string& directory);
// Delivers the events of flip 0 and hooks into the flips and the waits for messages.
void startRunner();
// Watching a replay: the script may only dump, at flips counted from the match launch (launchFlip).
bool scriptOnlyDumps();
void startDumpRunner(uint32_t launchFlip);
// Called when the program has ended: a note about events never delivered.
void finishRunner();
// Writes NAME.png and NAME.json into the dump directory.
void writeDump(const std::string& name);
