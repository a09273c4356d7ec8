// quimbel-stage: the stage designer's tool. Solves stages exactly, checks them for shipping, replays
// flicks through the game's own board, draws boards and generates new ones.
#include <iostream>

#include "Args.h"
#include "Commands.h"
#include "stagelib/SourceError.h"

namespace {

// Takes the first word as the command, passes the remaining words to its function and returns that
// function's status. The subcommands report trouble by throwing, and the handlers here turn each
// exception into a message on stderr and status 2. That keeps 2 for bad input, while 0, 1 and 3
// come from the subcommands themselves.
const char* kUsage = R"(usage: quimbel-stage COMMAND [ARGS]

Commands (each has --help and --json):
  solve STAGE                 the fewest counted moves that clear the stage, and one optimal solution
  check STAGE... | --db FILE  everything a shipped stage must satisfy
  replay STAGE --moves U,R    the board after each flick, played through the game's own board
  render STAGE [--moves ...]  a picture of the board, as text or (--png FILE) drawn by the engine
  generate --width W ...      search for new stages with a given optimum

STAGE is a stage file: the text format (docs/stages.md) or JSON (*.json). A file that holds several
stages needs --stage ID.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << kUsage;
        // Usage that was asked for is a success; a call without any words prints the same text but
        // counts as bad input.
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
        std::cout << "quimbel-stage " << QP_VERSION << "\n";
        return 0;
    }
    // A copy, because the erase below shifts the words, and the handlers still need the name for
    // their messages.
    const std::string command = words[0];
    words.erase(words.begin());
    try {
        if (command == "solve") return stagecli::runSolve(words);
        if (command == "check") return stagecli::runCheck(words);
        if (command == "replay") return stagecli::runReplay(words);
        if (command == "render") return stagecli::runRender(words);
        if (command == "generate") return stagecli::runGenerate(words);
        std::cerr << "quimbel-stage: unknown command \"" << command << "\"\n\n" << kUsage;
        return 2;
    } catch (const stagecli::UsageError& e) {
        // UsageError is a runtime_error, so this handler must stay ahead of the one for
        // std::exception, or the pointer to --help would be lost.
        std::cerr << "quimbel-stage " << command << ": " << e.what() << " (see quimbel-stage " << command
                  << " --help)\n";
    } catch (const stagetool::SourceError& e) {
        // Printed without the program and command name in front, unlike the other two.
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "quimbel-stage " << command << ": " << e.what() << "\n";
    }
    return 2;
}
