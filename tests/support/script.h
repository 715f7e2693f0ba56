// Scripts for the headless runner, written event by event, and the match set-up through the menus
// that the tests of every area start their matches with.
#pragma once
#include "frontend/frontend.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class Script {
public:
    Script& mouse(int flip, int x, int y) { return line(flip, "mouse " + std::to_string(x) + ' ' + std::to_string(y)); }
    Script& click(int flip, int x, int y) { return mouse(flip, x, y).line(flip, "click"); }
    Script& click(int flip, const Rect& r) { return click(flip, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    Script& rightClick(int flip, const Rect& r) {
        return mouse(flip, (r.left + r.right) / 2, (r.top + r.bottom) / 2).line(flip, "rclick");
    }
    Script& keyDown(int flip, int code) { return line(flip, "key " + std::to_string(code) + " down"); }
    Script& keyUp(int flip, int code) { return line(flip, "key " + std::to_string(code) + " up"); }
    Script& key(int flip, int code, int heldFlips = 2) { return keyDown(flip, code).keyUp(flip + heldFlips, code); }
    Script& focus(int flip, bool active) { return line(flip, active ? "focus 1" : "focus 0"); }
    // Script pad k: "attach", "detach", "button NAME down|up" or "axis NAME VALUE".
    Script& pad(int flip, int k, const std::string& what) { return line(flip, "pad " + std::to_string(k) + ' ' + what); }
    Script& dump(int flip, const std::string& name) { return line(flip, "dump " + name); }
    Script& quit(int flip) { return line(flip, "quit"); }
    Script& record(int flip, const std::string& name) { return line(flip, "record " + name); }
    Script& set(int flip, const std::string& name, const std::string& value) {
        return line(flip, "set " + name + ' ' + value);
    }
    Script& set(int flip, const std::string& name, int index, const std::string& value) {
        return set(flip, name, std::to_string(index) + ' ' + value);
    }
    Script& step(int milliseconds) {
        text += "step " + std::to_string(milliseconds) + '\n';
        return *this;
    }
    Script& append(const Script& more) {
        text += more.text;
        return *this;
    }
    const std::string& str() const { return text; }

private:
    Script& line(int flip, const std::string& event) {
        text += "at " + std::to_string(flip) + ' ' + event + '\n';
        return *this;
    }
    std::string text;
};

// The menu choice whose value is the one wanted.
inline const Rect& choiceOf(const Choice (&choices)[SETUP_CHOICES], int value) {
    for (const Choice& c : choices)
        if (c.value == value) return c.hotspot;
    ADD_FAILURE() << "no menu choice of " << value;
    return choices[0].hotspot;
}

// A match set up through the menus at the runner's 25 ms flips: the main menu's set-up region,
// the player count, a portrait for each player (each click completes the one before, the last
// flies until its screen ends) and the level, from the main menu standing at flip `from`.
// Returns the first flip of the match.
inline int setUpMatch(Script& s, const std::vector<int>& characters, int level, int from = 0) {
    s.click(from + 5, mainMenuRegion[REGION_SETUP]);
    s.click(from + 40, choiceOf(playerCountChoices, int(characters.size())));
    int flip = from + 42;
    for (int c : characters) s.click(flip += 3, setupPortrait[c].hotspot);
    s.click(from + 175, choiceOf(levelChoices, level));
    return from + 180;
}
