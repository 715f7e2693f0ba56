// The program's entry: picks the backend from the command line and runs the game.
#include "app/app.h"
#include "platform/bitmap.h"

int main(int, char**) {
    installEmbeddedResources();
    return WinMain(nullptr, nullptr, "", 1);
}
