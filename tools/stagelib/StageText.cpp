// Reading and writing the stage text format.
#include "stagelib/StageText.h"

#include <cctype>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "stagelib/Direction.h"
#include "stagelib/SourceError.h"

namespace stagetool {

namespace {

// Turns stage text into StageRecord values and back. Reading goes line by line: each line loses
// its # comment, is split into words with their columns, and is taken either as a statement or,
// while a board is open, as a row of cells. The rows are kept as drawn, and only when the next
// stage or the end of the text arrives does finishStage turn them into square and barricade
// records, with y counted from the bottom. Writing goes from records to one token per cell to an
// aligned grid, and throws on kinds that have no letter.
constexpr const char* kFloors = ".GNRCJ";

// The default stands for the dot alone, because cell() looks the character up in kFloors before
// calling. A new floor letter has to go into kFloors, this switch and floorLetter together, or
// text and records no longer convert both ways.
int floorType(char c) {
    switch (c) {
        case 'G':
            return StageSquare::GOAL;
        case 'N':
            return StageSquare::GROUND;
        case 'R':
            return StageSquare::ROCK;
        case 'C':
            return StageSquare::CRACK;
        case 'J':
            return StageSquare::JUMP;
        default:
            return StageSquare::NORMAL;
    }
}

// Returns 0 for a type without a letter, which formatStageText turns into an exception. NORMAL
// gives a dot, the same as a cell with no square record, so such a record does not come back when
// the text is parsed again.
char floorLetter(int type) {
    switch (type) {
        case StageSquare::GOAL:
            return 'G';
        case StageSquare::GROUND:
            return 'N';
        case StageSquare::ROCK:
            return 'R';
        case StageSquare::CRACK:
            return 'C';
        case StageSquare::JUMP:
            return 'J';
        case StageSquare::NORMAL:
            return '.';
        default:
            return 0;
    }
}

struct Word {
    std::string text;
    int column = 0;  // 1-based
};

// Words of a line (comments already removed) with their columns in characters.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> out;
    int column = 0;
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            ++column;
            continue;
        }
        Word word;
        word.column = column + 1;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and add no column. An é,
            // stored as C3 A9, counts once: C3 does, A9 does not.
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
            word.text += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

// The column (1-based, in characters) of byte offset `offset` of a line.
int columnOf(const std::string& line, size_t offset) {
    int column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// A cell as read, before it becomes records. It keeps its own position because the record numbers
// are known only once the whole board has been read and scanned from the bottom row.
struct Cell {
    int square = StageSquare::NORMAL;
    bool piece = false;
    int barricade = StageBarricade::NONE;
    std::string param;
    SourcePos pos;
};

// Works on one stage at a time: mCurrent is filled by the statements, mRows by the board, and
// finishStage checks both and moves the result to mStages. An object serves a single run, since
// run moves mStages out at its end.
class Parser {
public:
    Parser(const std::string& file) : mFile(file) {}

    std::vector<StageRecord> run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            ++lineNo;
            // std::getline removes only the newline, so text with CRLF line ends leaves a carriage
            // return here.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const size_t hash = raw.find('#');
            const std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
            handleLine(line, lineNo);
        }
        finishStage();
        if (mStages.empty())
            throw SourceError(SourcePos{mFile, 1, 1}, "no stage (a stage begins with \"stage <id>\")");
        return std::move(mStages);
    }

private:
    SourcePos at(int line, int column) const { return SourcePos{mFile, line, column}; }

    static bool isKeyword(const std::string& w) {
        return w == "stage" || w == "steps" || w == "perfect" || w == "solution" || w == "board";
    }

    void handleLine(const std::string& line, int lineNo) {
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) {
            // A blank line closes the board, and so does a line holding just a comment, since its
            // words are gone by now. A row after such a line is reported as an unknown statement.
            mInBoard = false;
            return;
        }
        const Word& first = words[0];
        // Rows and statements cannot be confused: no keyword begins with a floor letter, @, c or
        // a, so no valid cell reads as a keyword. A keyword therefore ends the board without a
        // blank line between.
        if (mInBoard && !isKeyword(first.text)) {
            boardRow(words, lineNo);
            return;
        }
        mInBoard = false;
        if (first.text == "stage") {
            // The stage before is checked and stored first, so its missing board or start is
            // reported ahead of a mistake on this line.
            finishStage();
            if (words.size() != 2) throw SourceError(at(lineNo, first.column), "write \"stage <id>\"");
            mCurrent.emplace();
            mCurrent->origin = at(lineNo, first.column);
            mCurrent->stage.stage_id = integer(words[1], lineNo, "stage id");
            mCurrent->positions["stage_id"] = at(lineNo, words[1].column);
            mSeen.clear();
            mRows.clear();
            return;
        }
        if (!isKeyword(first.text)) {
            throw SourceError(at(lineNo, first.column), "unknown statement \"" + first.text +
                                                            "\" (expected stage, steps, perfect, solution "
                                                            "or board)");
        }
        if (!mCurrent) {
            throw SourceError(at(lineNo, first.column),
                              "a stage begins with \"stage <id>\" before its " + first.text);
        }
        const auto seen = mSeen.find(first.text);
        if (seen != mSeen.end()) {
            throw SourceError(at(lineNo, first.column), first.text + " is given twice (first at line " +
                                                            std::to_string(seen->second) + ")");
        }
        mSeen[first.text] = lineNo;
        if (first.text == "steps" || first.text == "perfect") {
            if (words.size() != 2) {
                throw SourceError(at(lineNo, first.column), "write \"" + first.text + " <count>\"");
            }
            const int value =
                integer(words[1], lineNo, first.text == "steps" ? "step count" : "perfect count");
            const char* key = first.text == "steps" ? "step_count" : "perfect_count";
            (first.text == "steps" ? mCurrent->stage.step_count : mCurrent->stage.perfect_count) = value;
            mCurrent->positions[key] = at(lineNo, words[1].column);
        } else if (first.text == "solution") {
            solution(line, first, lineNo);
        } else {  // board
            if (words.size() != 1) {
                throw SourceError(at(lineNo, words[1].column), "the board's rows begin on the next line");
            }
            // This position later serves for width and height too, as the text never writes them.
            mCurrent->positions["board"] = at(lineNo, first.column);
            mInBoard = true;
        }
    }

    // Accepts the word only if std::stoi consumes all of it. For 12x it stops after 2 of 3
    // characters, and for abc or a number beyond int it throws, which leaves used at 0; both end
    // in the same SourceError. Negative numbers pass.
    int integer(const Word& word, int lineNo, const std::string& what) const {
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(word.text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != word.text.size() || used == 0) {
            throw SourceError(at(lineNo, word.column),
                              "the " + what + " \"" + word.text + "\" is not a whole number");
        }
        return value;
    }

    void solution(const std::string& line, const Word& keyword, int lineNo) {
        // An indented statement puts the keyword past offset 0, so it is searched for. It is the
        // line's first word, so the first match is the keyword itself.
        const size_t from = line.find("solution") + std::string("solution").size();
        const std::string rest = line.substr(from);
        size_t bad = 0;
        const auto moves = parseMoves(rest, &bad);
        if (!moves) {
            throw SourceError(
                at(lineNo, columnOf(line, from + bad)),
                "\"" + std::string(1, rest[bad]) + "\" is not a direction (write U, D, R or L)");
        }
        mCurrent->setHintDirections(*moves);
        mCurrent->positions["hints"] = at(lineNo, keyword.column);
        size_t n = 0;
        // A second pass over the same text gives each move its position, numbered from 0 like the
        // hints vector. In "solution R,U,L" the R is at byte 9, so hints/0 gets column 10, and the
        // U at byte 11 gives hints/1 column 12.
        for (size_t i = 0; i < rest.size(); ++i) {
            if (directionOfLetter(rest[i])) {
                mCurrent->positions["hints/" + std::to_string(n++)] = at(lineNo, columnOf(line, from + i));
            }
        }
    }

    // Reads a token from left to right: an optional floor letter, then at most one occupant, then
    // nothing more. In Gc the G sets the square and c the barricade; in aUL no floor letter comes
    // first, so i stays 0, the square stays NORMAL and a is read as the occupant.
    Cell cell(const Word& word, int lineNo) const {
        const std::string& t = word.text;
        Cell c;
        c.pos = at(lineNo, word.column);
        size_t i = 0;
        if (std::string(kFloors).find(t[0]) != std::string::npos) {
            c.square = floorType(t[0]);
            i = 1;
        } else if (t[0] != '@' && t[0] != 'c' && t[0] != 'a') {
            throw SourceError(c.pos, "unknown square \"" + std::string(1, t[0]) +
                                         "\" (squares: . plain, G goal, N ground, R rock, C crack, J jump; "
                                         "on them: @ start, c pushed obstacle, a walking obstacle)");
        }
        if (i < t.size()) {
            const SourcePos here = at(lineNo, word.column + int(i));
            if (c.square == StageSquare::ROCK) throw SourceError(here, "nothing can stand on a rock");
            const char occupant = t[i++];
            if (occupant == '@') {
                c.piece = true;
            } else if (occupant == 'c') {
                c.barricade = StageBarricade::CRAP;
            } else if (occupant == 'a') {
                c.barricade = StageBarricade::ANIMAL;
                std::vector<int> dirs;
                while (i < t.size()) {
                    const auto d = directionOfLetter(t[i]);
                    if (!d) break;
                    dirs.push_back(*d);
                    ++i;
                }
                if (dirs.empty()) {
                    throw SourceError(here,
                                      "a walking obstacle needs its directions after the a, such as aUL");
                }
                for (size_t k = 0; k < dirs.size(); ++k) c.param += (k ? "," : "") + std::to_string(dirs[k]);
            } else {
                throw SourceError(here, "unknown thing on a square \"" + std::string(1, occupant) +
                                            "\" (@ start, c pushed obstacle, a walking obstacle)");
            }
        }
        if (i < t.size()) {
            throw SourceError(
                at(lineNo, word.column + int(i)),
                "unexpected \"" + t.substr(i) + "\" after the cell (cells are separated by spaces)");
        }
        return c;
    }

    void boardRow(const std::vector<Word>& words, int lineNo) {
        std::vector<Cell> row;
        for (const Word& w : words) row.push_back(cell(w, lineNo));
        // The first row fixes the width that later rows must match, which finishStage relies on
        // when it indexes every row up to that width.
        if (!mRows.empty() && row.size() != mRows.front().size()) {
            const size_t expected = mRows.front().size();
            // A long row is shown at its first extra cell, a short one just after its last.
            const int column = row.size() > expected ? words[expected].column
                                                     : words.back().column + int(words.back().text.size());
            throw SourceError(at(lineNo, column), "this row has " + std::to_string(row.size()) +
                                                      " cells, the first row " + std::to_string(expected));
        }
        mRows.push_back(std::move(row));
    }

    // Does nothing when no stage is open, as before the first stage line. Only a board with
    // exactly one @ is demanded here; absent steps, perfect or solution raise no error.
    void finishStage() {
        if (!mCurrent) return;
        StageRecord& r = *mCurrent;
        if (mRows.empty()) {
            throw SourceError(mSeen.count("board") ? r.posOf("board") : r.origin,
                              "stage " + std::to_string(r.stage.stage_id) +
                                  " has no board (write \"board\" and "
                                  "then its rows, top row first)");
        }
        r.stage.width = int(mRows.front().size());
        r.stage.height = int(mRows.size());
        r.positions["width"] = r.positions["height"] = r.posOf("board");
        const SourcePos* start = nullptr;
        for (int row = 0; row < r.stage.height; ++row) {
            const int y = r.stage.height - 1 - row;  // the first row drawn is the top one
            for (int x = 0; x < r.stage.width; ++x) {
                const Cell& c = mRows[size_t(row)][size_t(x)];
                if (c.piece) {
                    if (start)
                        throw SourceError(c.pos, "a second start @ (the first is at line " +
                                                     std::to_string(start->line) + ")");
                    start = &c.pos;
                    r.stage.start_x = x;
                    r.stage.start_y = y;
                    r.positions["start"] = c.pos;
                }
            }
        }
        if (!start) throw SourceError(r.posOf("board"), "the board has no start @");
        // Records in scan order: rows from the bottom, columns from the left.
        for (int y = 0; y < r.stage.height; ++y) {
            for (int x = 0; x < r.stage.width; ++x) {
                // With 3 rows, y 0 reads mRows[2], the last one drawn. In the format's example
                // that makes N at (1, 0) squares/0, R at (1, 1) squares/1 and G at (3, 2)
                // squares/2.
                const Cell& c = mRows[size_t(r.stage.height - 1 - y)][size_t(x)];
                if (c.square != StageSquare::NORMAL) {
                    r.positions["squares/" + std::to_string(r.squares.size())] = c.pos;
                    r.squares.push_back(StageSquare{r.stage.stage_id, x, y, c.square, ""});
                }
                if (c.barricade != StageBarricade::NONE) {
                    r.positions["barricades/" + std::to_string(r.barricades.size())] = c.pos;
                    r.barricades.push_back(StageBarricade{r.stage.stage_id, x, y, c.barricade, c.param});
                }
            }
        }
        for (StageHint& hint : r.hints) hint.stage_id = r.stage.stage_id;
        mStages.push_back(std::move(r));
        mCurrent.reset();
        mRows.clear();
    }

    std::string mFile;
    std::vector<StageRecord> mStages;
    std::optional<StageRecord> mCurrent;
    std::map<std::string, int> mSeen;  // statements of the current stage -> line
    std::vector<std::vector<Cell>> mRows;
    bool mInBoard = false;
};

}  // namespace

std::vector<StageRecord> parseStageText(const std::string& text, const std::string& file) {
    return Parser(file).run(text);
}

std::string directionLettersOfParam(const std::string& param) {
    std::string out;
    std::string piece;
    std::istringstream in(param);
    while (std::getline(in, piece, ',')) {
        // Each piece must be a single digit from 0 to 3; 12, 4 or the empty piece in 0,,3 makes
        // the whole result empty, not just that entry.
        if (piece.size() != 1 || piece[0] < '0' || piece[0] > '3') return "";
        out += directionLetter(piece[0] - '0');
    }
    return out;
}

std::string drawGrid(const std::vector<std::string>& tokens, int width, int height,
                     const std::string& indent) {
    // Widths start at 1 and grow to the longest token of each column. tokens has to hold width *
    // height entries, as the drawing loop reads them all.
    std::vector<size_t> widths(size_t(width), 1);
    for (size_t i = 0; i < tokens.size(); ++i)
        widths[i % size_t(width)] = std::max(widths[i % size_t(width)], tokens[i].size());
    std::string out;
    for (int y = height - 1; y >= 0; --y) {
        std::string line = indent;
        for (int x = 0; x < width; ++x) {
            const std::string& t = tokens[size_t(x + y * width)];
            line += t;
            // Pads to the column's width plus two spaces: with an aUL in the same column a dot
            // gets 3 - 1 + 2 = 4. The last column gets no padding.
            if (x + 1 < width) line += std::string(widths[size_t(x)] - t.size() + 2, ' ');
        }
        out += line + "\n";
    }
    return out;
}

std::string formatStageText(const StageRecord& record) {
    const Stage& s = record.stage;
    const std::string name = "stage " + std::to_string(s.stage_id);
    if (s.width < 1 || s.height < 1)
        throw std::invalid_argument(name + ": a board of " + std::to_string(s.width) + " x " +
                                    std::to_string(s.height) + " cannot be drawn");
    const int cells = s.width * s.height;
    std::vector<std::string> floors(size_t(cells), "."), tops(static_cast<size_t>(cells), std::string());
    // Cells are numbered from the bottom left, x + y * width, so on a board 5 wide (2, 1) is cell
    // 7. The check comes before any indexing; a bad x alone could otherwise land in a neighbouring
    // row.
    auto cellOf = [&](int x, int y, const char* what) {
        if (x < 0 || x >= s.width || y < 0 || y >= s.height) {
            throw std::invalid_argument(name + ": the " + std::string(what) + " at (" + std::to_string(x) +
                                        ", " + std::to_string(y) + ") lies off the board");
        }
        return size_t(x + y * s.width);
    };
    std::vector<char> squareSet(size_t(cells), 0), barricadeSet(size_t(cells), 0);
    for (const StageSquare& q : record.squares) {
        const size_t i = cellOf(q.x, q.y, "square");
        const char letter = floorLetter(q.square_type);
        if (!letter)
            throw std::invalid_argument(name + ": square type " + std::to_string(q.square_type) +
                                        " has no letter");
        if (!q.param.empty())
            throw std::invalid_argument(name + ": the text format has no square params (\"" + q.param +
                                        "\")");
        if (squareSet[i]++) throw std::invalid_argument(name + ": two squares for one cell");
        floors[i] = std::string(1, letter);
    }
    for (const StageBarricade& b : record.barricades) {
        const size_t i = cellOf(b.x, b.y, "barricade");
        // A NONE record draws nothing but still claims its cell, so a further record there is
        // refused.
        if (barricadeSet[i]++) throw std::invalid_argument(name + ": two barricades for one cell");
        if (b.barricade_type == StageBarricade::CRAP) {
            if (!b.param.empty())
                throw std::invalid_argument(name + ": the text format has no params for pushed obstacles");
            tops[i] = "c";
        } else if (b.barricade_type == StageBarricade::ANIMAL) {
            const std::string letters = directionLettersOfParam(b.param);
            if (letters.empty())
                throw std::invalid_argument(name + ": the walking obstacle's list \"" + b.param +
                                            "\" is not made of directions 0 to 3");
            tops[i] = "a" + letters;
        } else if (b.barricade_type != StageBarricade::NONE) {
            throw std::invalid_argument(name + ": barricade type " + std::to_string(b.barricade_type) +
                                        " has no letter");
        }
    }
    const size_t start = cellOf(s.start_x, s.start_y, "start");
    // Obstacles are placed before this, so a filled entry means one shares the start cell.
    if (!tops[start].empty()) throw std::invalid_argument(name + ": an obstacle stands on the start");
    tops[start] = "@";
    std::vector<std::string> tokens(static_cast<size_t>(cells));
    for (size_t i = 0; i < tokens.size(); ++i) {
        // The dot is left out when something stands on plain floor: @ and not .@, while a goal
        // with a pushed obstacle gives Gc. An empty plain cell keeps its dot, so that every cell
        // has a token to draw.
        tokens[i] = floors[i] == "." && !tops[i].empty() ? tops[i] : floors[i] + tops[i];
    }
    std::string out = name + "\n";
    out += "steps " + std::to_string(s.step_count) + "\n";
    out += "perfect " + std::to_string(s.perfect_count) + "\n";
    if (!record.hints.empty()) out += "solution " + formatMoves(record.hintDirections()) + "\n";
    out += "board\n" + drawGrid(tokens, s.width, s.height);
    return out;
}

}  // namespace stagetool
