#pragma once
// The arithmetic problems of Mathematics as plain data: the designer's operand ranges per
// operation and difficulty, and a generator that builds one problem with four distinct answers.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Difficult.h"
#include "engine/base/SystemRandom.h"

namespace Quorrel::Frolix::Games::Mathematics {

using General::Enums::Difficult;

enum class Operation : int { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

const char* OperationName(Operation operation);

// Inclusive operand bounds: x the smallest, y the largest.
struct IntRange {
    int x = 0;
    int y = 0;
};

struct DifficultData {
    Difficult difficult = Difficult::Easy;
    IntRange firstRange;
    IntRange secondRange;
};

struct OperationData {
    Operation operation = Operation::Addition;
    std::vector<DifficultData> difficultData;
};

struct Problem {
    std::string Question;
    std::string Correct;
    std::array<std::string, 4> Answers;
};

// The table without its unusable entries: a difficulty whose upper bound is 0 or below cannot
// give a divisor (the zero stand-in is drawn from 1 to that bound), so it is dropped and logged.
std::vector<OperationData> CheckOperations(std::vector<OperationData> table);

class ProblemGenerator {
public:
    static constexpr int AnswerCount = 4;
    static constexpr int FakeAttempts = 100;

    // The table is checked first (CheckOperations). The generator lives as long as the game, so
    // problems made in the same instant still differ; on a seeded run its seed comes from the
    // shared generator and the run replays.
    explicit ProblemGenerator(std::vector<OperationData> table);
    ProblemGenerator(std::vector<OperationData> table, std::uint32_t seed);

    const std::vector<OperationData>& Table() const { return _table; }

    // One problem; false when the table has no entry for the pair.
    bool Generate(Operation operation, Difficult difficult, Problem& problem);
    // The generation with any failure turned into "not found" (logged).
    std::optional<Problem> GenerateSync(Operation operation, Difficult difficult);

    // Completes a list holding the correct answer to four distinct answers and shuffles it.
    // num1 and num2 only enter the warning when too few false answers were found.
    void GenerateFakeAnswers(Operation operation, std::vector<int>& answers, int num1, int num2, int correct);

    int GenerateAdditionFakeAnswer(int correct);
    int GenerateSubtractionFakeAnswer(int correct);
    int GenerateMultiplicationFakeAnswer(int correct);
    int GenerateDivisionFakeAnswer(int correct);

private:
    const DifficultData* Find(Operation operation, Difficult difficult) const;
    int Inclusive(int min, int max) { return _random.Next(min, max + 1); }
    // Half of the time the candidate is moved to end in the correct answer's last digit.
    int LastDigit(int candidate, int correct);

    std::vector<OperationData> _table;
    engine::SystemRandom _random;
};

} // namespace Quorrel::Frolix::Games::Mathematics
