// The game executable: parses the command line and runs the application.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("quimbel-puzzle");
    return 0;
}
