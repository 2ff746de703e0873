// The game's command line as a player meets it: refusals say in words what is allowed, and an
// unknown language code names the codes there are before the game goes on in English.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct GameRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// The arguments are fixed texts of this file, never outside input.
GameRun RunGame(const std::string& args) {
    GameRun r;
    const std::string command = std::string("'") + GYRO_GAME_EXE + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(CommandLine, RefusalsSayWhatIsAllowed) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --matches 0", "--matches must be 1 or more\n"},
        {"--headless --matches two", "--matches must be 1 or more\n"},
        {"--headless --level 1000", "--level must be from 1 to 999\n"},
        {"--seed -1", "--seed must be a whole number from 0 to 18446744073709551615\n"},
        {"--seed 18446744073709551616", "--seed must be a whole number from 0 to 18446744073709551615\n"},
        {"--screenshot /nonexistent/x.png --screen lobby", "--screen must be one of home, matchmaking,"},
        {"--screenshot /nonexistent/x.png", "--screenshot needs --screen NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r = RunGame(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << r.output;
        EXPECT_EQ(r.output.find("range"), std::string::npos) << r.output;
    }
}

TEST(CommandLine, HelpNamesTheLanguageCodesAndAnUnknownOneFallsBackToEnglish) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("(en, id, pt-BR, vi, ja, ko, th, zh)"), std::string::npos) << help.output;

    const GameRun r = RunGame("--lang xx --headless --matches 1 --seed 3 --report -");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("there are no texts for \"xx\"; the codes are en, id, pt-BR, vi, ja, ko, th, zh. Playing in English."),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("{\"match\":1"), std::string::npos) << "the match is played all the same";
    for (const char* known : {"pt-BR", "pt_BR", "vi", "id", "ja", "ko", "th", "zh"}) {
        SCOPED_TRACE(known);
        // Past the language check, a --screen without --screenshot is refused: that is the only line.
        const GameRun k = RunGame(std::string("--lang ") + known + " --screen home");
        EXPECT_EQ(k.output, "--screen needs --screenshot FILE\n");
    }
}
