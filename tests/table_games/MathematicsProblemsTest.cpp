/*
 * Draws arithmetic problems from ProblemGenerator and checks them by reading each question back
 * and working out its answer afresh, so an error in the generator can't hide in its own result.
 * ExpectSound holds the rules common to all problems, and the tests feed it the shipped table,
 * tables with zeros and tables with dropped entries. Other tests call the steps for false answers
 * directly or compare whole streams of problems. Random state and log counts are shared by the
 * process, so the fixture resets them before each test.
 */
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "games/table/mathematics/MathProblems.h"
#include "games/table/mathematics/Mathematics.h"
#include "tests/table_games/Seeds.h"

namespace {

using namespace Quorrel::Frolix::Games::Mathematics;

// The symbol is a string, not a char, since the signs for times and divide take more than one byte
// in UTF-8.
struct Parsed {
    long a = 0, b = 0;
    std::string symbol;
};

// "12 ÷ 3 = ?" as its operands and symbol.
Parsed Parse(const std::string& question) {
    // Extraction splits at white space, so the question must keep a space between all five parts.
    // Without them the symbol would swallow the second operand.
    std::istringstream in(question);
    Parsed p;
    std::string eq, mark;
    in >> p.a >> p.symbol >> p.b >> eq >> mark;
    EXPECT_EQ(eq, "=") << question;
    EXPECT_EQ(mark, "?") << question;
    return p;
}

const char* Symbol(Operation op) {
    switch (op) {
    case Operation::Addition: return "+";
    case Operation::Subtraction: return "-";
    case Operation::Multiplication: return "\u00d7";
    case Operation::Division: return "\u00f7";
    }
    return "";
}

// Every rule a shown problem must keep, whatever the draw.
void ExpectSound(Operation op, const Problem& problem) {
    // Adds the question to each failure reported below, which would otherwise show bare numbers.
    SCOPED_TRACE(problem.Question);
    const Parsed p = Parse(problem.Question);
    EXPECT_EQ(p.symbol, Symbol(op));
    long correct = 0;
    switch (op) {
    case Operation::Addition: correct = p.a + p.b; break;
    case Operation::Subtraction:
        // The first operand may not be the smaller one, so a difference is never below zero.
        EXPECT_GE(p.a, p.b);
        correct = p.a - p.b;
        break;
    case Operation::Multiplication: correct = p.a * p.b; break;
    case Operation::Division:
        EXPECT_NE(p.b, 0);
        // EXPECT_NE records a failure but lets the function go on, so this return keeps the
        // remainder below from dividing by zero.
        if (p.b == 0) return;
        // Quotients have to be whole: 12 ÷ 3 passes with 4, while 13 ÷ 3 leaves 1 and fails.
        EXPECT_EQ(p.a % p.b, 0);
        correct = p.a / p.b;
        break;
    }
    EXPECT_GE(correct, 0);
    EXPECT_EQ(problem.Correct, std::to_string(correct));
    const std::set<std::string> distinct(problem.Answers.begin(), problem.Answers.end());
    // The set folds equal answers together, so a repeated one leaves three and fails.
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(std::count(problem.Answers.begin(), problem.Answers.end(), problem.Correct), 1);
    for (const auto& answer : problem.Answers)
        if (answer != problem.Correct) {
            // The correct answer may be 0, but a false one has to be positive.
            EXPECT_GT(std::stol(answer), 0) << answer;
        }
}

constexpr Operation kOperations[] = {Operation::Addition, Operation::Subtraction, Operation::Multiplication,
                                     Operation::Division};
constexpr Difficult kDifficulties[] = {Difficult::Easy, Difficult::Medium, Difficult::Hard};

class MathProblemsTest : public ::testing::Test {
protected:
    // The tests compare log counts with fixed numbers such as 0 and 2, so entries logged by an
    // earlier test would spoil them.
    void SetUp() override {
        engine::Random::Reset();
        engine::Log::ResetCounts();
    }
    // One test seeds the engine's random state, which outlives the fixture, so it is reset again
    // on the way out.
    void TearDown() override { engine::Random::Reset(); }
};

TEST_F(MathProblemsTest, TheShippedTableServesEveryPairWithSoundProblemsOverManySeeds) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        // One generator runs through all twelve pairs, 25 problems each, so its draws carry on
        // from pair to pair. Forty seeds give 12,000 problems.
        ProblemGenerator generator(OperationsTable(), SpreadSeed(seed));
        for (Operation op : kOperations)
            for (Difficult d : kDifficulties)
                for (int i = 0; i < 25; ++i) {
                    Problem problem;
                    ASSERT_TRUE(generator.Generate(op, d, problem)) << OperationName(op) << " " << int(d);
                    ExpectSound(op, problem);
                }
    }
    // Factors from 2 leave room for three false answers: the fill-up never had to step in.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0);
    // An entry dropped at load logs an error, so zero here also shows that the shipped table is
    // kept whole.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(MathProblemsTest, ZeroOperandsAndTinyProductsStillGiveSoundProblems) {
    // Zeros in the ranges: the divisor's stand-in, correct answers of 0 and 1, and products
    // too small for three false answers (the fill-up of correct + 1..20).
    const std::vector<OperationData> table = {
        {Operation::Addition, {{Difficult::Hard, {0, 1}, {0, 1}}}},
        {Operation::Subtraction, {{Difficult::Hard, {0, 2}, {0, 2}}}},
        {Operation::Multiplication, {{Difficult::Hard, {0, 1}, {0, 2}}}},
        {Operation::Division, {{Difficult::Hard, {0, 2}, {0, 1}}}},
    };
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        // Lower bounds of 0 are accepted at load, since an entry is dropped only for an upper
        // bound of 0.
        ProblemGenerator generator(table, SpreadSeed(seed));
        for (Operation op : kOperations)
            for (int i = 0; i < 20; ++i) {
                Problem problem;
                ASSERT_TRUE(generator.Generate(op, Difficult::Hard, problem));
                ExpectSound(op, problem);
            }
    }
    // A product of 0 yields nothing but candidates of 0, so its false answers have to come from
    // the fill-up. Some of the 600 multiplications must hit that case for this count to rise.
    EXPECT_GT(engine::Log::Count(engine::LogLevel::Warning), 0);  // the fill-up was logged
}

// The bounds for the first three kinds leave room for candidates that are negative or equal to the
// answer, so the code that builds the list has to filter them.
TEST_F(MathProblemsTest, FalseAnswerCandidatesFollowTheirRules) {
    ProblemGenerator generator(OperationsTable(), 77);
    for (int c : {1, 7, 10, 45, 99, 144}) {
        for (int i = 0; i < 200; ++i) {
            const int add = generator.GenerateAdditionFakeAnswer(c);
            const int sub = generator.GenerateSubtractionFakeAnswer(c);
            const int mul = generator.GenerateMultiplicationFakeAnswer(c);
            const int div = generator.GenerateDivisionFakeAnswer(c);
            // The last-digit step moves a candidate by less than ten.
            EXPECT_LE(std::abs(add - c), 19) << c;
            // Subtraction may stray by a further twice the answer: for 7 the limit is 19 + 14 =
            // 33.
            EXPECT_LE(std::abs(sub - c), 19 + 2 * c) << c;
            // The half is a whole-number division: for 45 it is 22, and with 9 for the last digit
            // the limit is 31.
            EXPECT_LE(std::abs(mul - c), c / 2 + 9) << c;
            // Division candidates are held to more: they must already be positive and differ from
            // the answer, so 1 leaves 2 to 11.
            EXPECT_GT(div, 0) << c;
            EXPECT_NE(div, c);
            EXPECT_LE(std::abs(div - c), 10) << c;
        }
    }
    // A product of 0 has no room: every candidate is 0, which the list never takes.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(generator.GenerateMultiplicationFakeAnswer(0), 0);
}

TEST_F(MathProblemsTest, FakeAnswersCompleteTheListToFourDistinctOnes) {
    // The table is empty because completing a list of answers doesn't look anything up in it.
    ProblemGenerator generator({}, 5);
    for (Operation op : kOperations)
        for (int correct : {0, 1, 2, 30}) {
            // The list goes in with the correct answer alone and is filled in place to four. With
            // 0, multiplication has no usable candidate and the list must still be completed.
            std::vector<int> answers{correct};
            generator.GenerateFakeAnswers(op, answers, 3, 4, correct);
            ASSERT_EQ(answers.size(), 4u);
            EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 4u);
            EXPECT_EQ(std::count(answers.begin(), answers.end(), correct), 1);
            for (int a : answers)
                if (a != correct) {
                    EXPECT_GT(a, 0);
                }
        }
}

// Hard exists only in the second Addition row. The lookup stops at the first row of an operation,
// so the pair counts as missing.
TEST_F(MathProblemsTest, AMissingPairIsNotFound) {
    ProblemGenerator generator({{Operation::Addition, {{Difficult::Easy, {1, 5}, {1, 5}}}},
                                // Only the first row of an operation counts.
                                {Operation::Addition, {{Difficult::Hard, {1, 5}, {1, 5}}}}},
                               3);
    Problem problem;
    // Old text is put in so the check below can tell that a failed Generate clears the problem
    // instead of leaving the last one on show.
    problem.Question = "left over";
    EXPECT_FALSE(generator.Generate(Operation::Addition, Difficult::Hard, problem));
    EXPECT_EQ(problem.Question, "");
    EXPECT_FALSE(generator.Generate(Operation::Division, Difficult::Easy, problem));
    // GenerateSync reports the same miss as an empty optional, so callers must test it before
    // reading the problem.
    EXPECT_FALSE(generator.GenerateSync(Operation::Subtraction, Difficult::Easy).has_value());
    EXPECT_TRUE(generator.GenerateSync(Operation::Addition, Difficult::Easy).has_value());
}

TEST_F(MathProblemsTest, AnEntryWithAnUpperBoundOfZeroIsDroppedAtLoadAndLogged) {
    const std::vector<OperationData> table = {
        {Operation::Division,
         {{Difficult::Easy, {1, 5}, {0, 0}},     // no divisor to draw
          {Difficult::Medium, {0, 0}, {1, 5}},   // no quotient stand-in
          {Difficult::Hard, {2, 9}, {2, 9}}}},
        {Operation::Addition, {{Difficult::Easy, {1, 5}, {1, 5}}}},
    };
    ProblemGenerator generator(table, 9);
    // One error for each dropped entry: Easy has an upper bound of 0 in its second range and
    // Medium in its first.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
    // Division keeps its row because Hard survives in it, so it's still found at index 0.
    ASSERT_EQ(generator.Table().size(), 2u);
    ASSERT_EQ(generator.Table()[0].difficultData.size(), 1u);
    EXPECT_EQ(generator.Table()[0].difficultData[0].difficult, Difficult::Hard);
    // Missing and valid pairs are asked for in turn, so a miss must not disturb the problems drawn
    // after it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(generator.GenerateSync(Operation::Division, Difficult::Easy).has_value());
        EXPECT_FALSE(generator.GenerateSync(Operation::Division, Difficult::Medium).has_value());
        const auto hard = generator.GenerateSync(Operation::Division, Difficult::Hard);
        ASSERT_TRUE(hard.has_value());
        ExpectSound(Operation::Division, *hard);
    }
}

// Gives 80 strings, each a question followed by its four answers in order, so two streams differ
// even if just the order of the answers does. Each call moves the generator on, so streams are
// comparable only from generators at the same point.
std::vector<std::string> Stream(ProblemGenerator& generator) {
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i)
        for (Operation op : kOperations) {
            const auto p = generator.GenerateSync(op, Difficult::Hard);
            out.push_back(p ? p->Question + p->Answers[0] + p->Answers[1] + p->Answers[2] + p->Answers[3] : "");
        }
    return out;
}

// Neither generator is given a seed, and two built back to back must still differ, so a seed taken
// from the clock alone wouldn't do.
TEST_F(MathProblemsTest, GeneratorsMadeInTheSameInstantDrawDifferentProblems) {
    ProblemGenerator first(OperationsTable());
    ProblemGenerator second(OperationsTable());
    EXPECT_NE(Stream(first), Stream(second));
}

TEST_F(MathProblemsTest, ASeededRunReplaysItsProblems) {
    // A generator made without a seed depends on the engine's random state, so the seed has to be
    // set before it is constructed.
    engine::Random::Seed(42);
    ProblemGenerator first(OperationsTable());
    const auto a = Stream(first);
    // Seeding again brings that state back to the same start for the second generator, whatever
    // the first one drew from it.
    engine::Random::Seed(42);
    ProblemGenerator second(OperationsTable());
    EXPECT_EQ(a, Stream(second));
    engine::Random::Seed(43);
    ProblemGenerator other(OperationsTable());
    EXPECT_NE(a, Stream(other));
}

} // namespace
