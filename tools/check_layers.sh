#!/usr/bin/env bash
# The layers point one way. Prints every include that breaks a rule as FILE:LINE: INCLUDE (the rule)
# and fails when there is one:
#   platform/ includes nothing of another project folder; game/ only platform/ and game/;
#   only the SDL backend (platform/backend_sdl*.cpp), its tests (tests/platform/backend_sdl*.cpp, which push
#   SDL events) and the text renderer (platform/text.cpp) include SDL;
#   weapons/ reads the match only through match/state.h; match/ and weapons/ never include app/ or frontend/;
#   net/ includes only platform/, game/, net/ and match/state.h, and only app/ uses net/ (tests and fuzz aside);
#   only the transport (platform/net_enet.cpp) includes ENet;
#   bots/ never includes app/ or frontend/, and nothing below it (platform/, game/, match/, weapons/) includes bots/.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(app game platform match weapons bots frontend net tools tests bench fuzz)
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || { echo "check_layers: no sources found" >&2; exit 2; }

awk -v projectFolders="${folders[*]}" '
BEGIN { n = split(projectFolders, list, " "); for (i = 1; i <= n; ++i) project[list[i]] = 1 }
function fail(rule) { printf "%s:%d: %s (%s)\n", FILENAME, FNR, $0, rule; broken = 1 }
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    header = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", header)
    sub(/[>"].*$/, "", header)
    split(FILENAME, at, "/"); folder = at[1]
    top = index(header, "/") ? substr(header, 1, index(header, "/") - 1) : ""
    if (!(top in project)) top = ""
    if (folder == "platform" && top != "" && top != "platform")
        fail("platform/ includes nothing of another project folder")
    if (folder == "game" && top != "" && top != "platform" && top != "game")
        fail("game/ includes only platform/ and game/")
    if (header ~ /^SDL/ && FILENAME !~ /^(tests\/)?platform\/backend_sdl[^\/]*\.cpp$/ && FILENAME != "platform/text.cpp")
        fail("only the SDL backend and the text renderer include SDL")
    if (folder == "weapons" && top == "match" && header != "match/state.h")
        fail("weapons/ reads the match only through match/state.h")
    if ((folder == "match" || folder == "weapons") && (top == "app" || top == "frontend"))
        fail("match/ and weapons/ never include app/ or frontend/")
    if (folder == "bots" && (top == "app" || top == "frontend"))
        fail("bots/ never includes app/ or frontend/")
    if (top == "bots" && (folder == "platform" || folder == "game" || folder == "match" || folder == "weapons"))
        fail("nothing below bots/ includes it")
    if (folder == "net" && top != "" && top != "platform" && top != "game" && top != "net" && header != "match/state.h")
        fail("net/ includes only platform/, game/, net/ and match/state.h")
    if (top == "net" && folder != "net" && folder != "app" && folder != "tests" && folder != "fuzz")
        fail("only app/ uses net/")
    if (header ~ /^enet\// && FILENAME != "platform/net_enet.cpp")
        fail("only the transport includes ENet")
}
END { exit broken }
' "${files[@]}" || { echo "check_layers: the includes above break the layers" >&2; exit 1; }
echo "check_layers: every include points down"
