/*
 * Builds arithmetic questions from a table of operand ranges, with whole results and false answers
 * close to the right one. The table is filtered once, at construction, and the division code
 * relies on that: both upper bounds are at least 1 when a zero divisor has to be replaced.
 * Generate looks up the ranges, draws the operands and words the question, then passes the right
 * answer to GenerateFakeAnswers, which draws candidates by operation until the list is full.
 * Operands and false answers share one random stream, so an added or moved draw changes what a
 * seeded run produces afterwards.
 */
#include "games/table/mathematics/MathProblems.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "core/utils/ListExtension.h"
#include "engine/base/Log.h"

namespace Quorrel::Frolix::Games::Mathematics {

const char* OperationName(Operation operation) {
    switch (operation) {
    case Operation::Addition: return "Addition";
    case Operation::Subtraction: return "Subtraction";
    case Operation::Multiplication: return "Multiplication";
    case Operation::Division: return "Division";
    }
    return "";
}

std::vector<OperationData> CheckOperations(std::vector<OperationData> table) {
    for (auto& row : table) {
        auto& entries = row.difficultData;
        // A row may end up with no entries; Find then returns null for it and Generate returns
        // false. Both ranges are tested because a division may take its divisor from either one.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&row](const DifficultData& d) {
                                         if (d.firstRange.y > 0 && d.secondRange.y > 0) return false;
                                         engine::Log::Errorf(
                                             "Mathematics: {} at difficulty {} has an upper bound of 0 ({}, {}); "
                                             "the entry is dropped",
                                             OperationName(row.operation), int(d.difficult), d.firstRange.y,
                                             d.secondRange.y);
                                         return true;
                                     }),
                      entries.end());
    }
    return table;
}

ProblemGenerator::ProblemGenerator(std::vector<OperationData> table)
    : _table(CheckOperations(std::move(table))) {}

ProblemGenerator::ProblemGenerator(std::vector<OperationData> table, std::uint32_t seed)
    : _table(CheckOperations(std::move(table))), _random(seed) {}

const DifficultData* ProblemGenerator::Find(Operation operation, Difficult difficult) const {
    for (const auto& row : _table) {
        if (row.operation != operation) continue;
        for (const auto& d : row.difficultData)
            if (d.difficult == difficult) return &d;
        return nullptr;  // only the first row of an operation counts
    }
    return nullptr;
}

bool ProblemGenerator::Generate(Operation operation, Difficult difficult, Problem& problem) {
    // Reset first, so a false return leaves an empty problem and not the caller's old one.
    problem = Problem{};
    const DifficultData* data = Find(operation, difficult);
    if (!data) return false;

    int a = Inclusive(data->firstRange.x, data->firstRange.y);
    int b = Inclusive(data->secondRange.x, data->secondRange.y);
    int correct = 0;
    switch (operation) {
    case Operation::Addition:
        correct = a + b;
        problem.Question = fmt::format("{} + {} = ?", a, b);
        break;
    case Operation::Subtraction:
        // 3 and 8 become 8 - 3, which keeps the result from going below zero.
        if (a < b) std::swap(a, b);
        correct = a - b;
        problem.Question = fmt::format("{} - {} = ?", a, b);
        break;
    case Operation::Multiplication:
        correct = a * b;
        problem.Question = fmt::format("{} \u00d7 {} = ?", a, b);
        break;
    case Operation::Division:
        // The operands are multiplied into the dividend, so the quotient is whole. 6 and 4 give 24
        // ÷ 4 = 6 in this branch and 24 ÷ 6 = 4 in the other. Only the operand that becomes the
        // divisor is replaced when it is zero.
        if (_random.NextDouble() > 0.5) {
            if (b == 0) b = Inclusive(1, data->secondRange.y);
            correct = a;
            a = a * b;
        } else {
            if (a == 0) a = Inclusive(1, data->firstRange.y);
            correct = b;
            std::swap(a, b);
            a = a * b;
        }
        problem.Question = fmt::format("{} \u00f7 {} = ?", a, b);
        break;
    }
    problem.Correct = std::to_string(correct);
    // The right answer goes in first, so a candidate equal to it is turned down as a duplicate.
    std::vector<int> answers{correct};
    GenerateFakeAnswers(operation, answers, a, b, correct);
    for (std::size_t i = 0; i < problem.Answers.size() && i < answers.size(); ++i)
        problem.Answers[i] = std::to_string(answers[i]);
    return true;
}

std::optional<Problem> ProblemGenerator::GenerateSync(Operation operation, Difficult difficult) {
    try {
        Problem problem;
        if (Generate(operation, difficult, problem)) return problem;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    return std::nullopt;
}

void ProblemGenerator::GenerateFakeAnswers(Operation operation, std::vector<int>& answers, int num1, int num2,
                                           int correct) {
    const auto has = [&answers](int v) { return std::find(answers.begin(), answers.end(), v) != answers.end(); };
    // Small results can have fewer than three usable candidates: a product of 1 only yields 1, and
    // without the cap this loop would not end.
    for (int attempt = 0; attempt < FakeAttempts && int(answers.size()) < AnswerCount; ++attempt) {
        int candidate = 0;
        switch (operation) {
        case Operation::Addition: candidate = GenerateAdditionFakeAnswer(correct); break;
        case Operation::Subtraction: candidate = GenerateSubtractionFakeAnswer(correct); break;
        case Operation::Multiplication: candidate = GenerateMultiplicationFakeAnswer(correct); break;
        case Operation::Division: candidate = GenerateDivisionFakeAnswer(correct); break;
        }
        if (candidate > 0 && !has(candidate)) answers.push_back(candidate);
    }
    if (int(answers.size()) < AnswerCount) {
        engine::Log::Warning(fmt::format("For operation {} generate fake answers not completed! ",
                                         OperationName(operation)) +
                             fmt::format("Num1:{}, Num2:{}, Correct:{} and founded answers count: {}", num1, num2,
                                         correct, answers.size()));
        // The list holds at most three values here and twenty can be drawn, so a free one is
        // always left and the loop ends.
        while (int(answers.size()) < AnswerCount) {
            const int candidate = correct + Inclusive(1, 20);
            if (!has(candidate)) answers.push_back(candidate);
        }
    }
    General::Common::ListExtension::Shuffle(answers);
}

// For 42, the candidate 37 becomes 37 + 2 - 7 = 32. One from the right answer's own ten, such as
// 47, becomes 42 itself and is dropped by the caller as a duplicate.
int ProblemGenerator::LastDigit(int candidate, int correct) {
    // C++ remainders take the sign of the dividend, as the rule wants.
    if (_random.NextDouble() > 0.5) return candidate + correct % 10 - candidate % 10;
    return candidate;
}

int ProblemGenerator::GenerateAdditionFakeAnswer(int correct) {
    return LastDigit(correct + Inclusive(-10, 10), correct);
}

int ProblemGenerator::GenerateSubtractionFakeAnswer(int correct) {
    int x = correct + Inclusive(-10, 10);
    // For 3 and an offset of -8, -5 becomes 5 and is not lost to the caller's test for positive
    // values.
    if (x < 0) x = -x;
    return LastDigit(x, correct);
}

int ProblemGenerator::GenerateMultiplicationFakeAnswer(int correct) {
    const int half = correct / 2;
    // Next leaves out its upper bound: a product of 40 gets an offset of -20 to 19, so 20 to 59
    // before the last digit is adjusted.
    const int offset = half == 0 ? 0 : _random.Next(-half, half);
    return LastDigit(correct + offset, correct);
}

int ProblemGenerator::GenerateDivisionFakeAnswer(int correct) {
    int x = 0;
    // Three equally likely spreads; for 37 they are 30 to 39 (the same ten), 27 to 47, and 34 to
    // 40.
    switch (_random.Next(0, 3)) {
    case 2: x = correct / 10 * 10 + _random.Next(0, 10); break;
    case 1: x = correct + Inclusive(-10, 10); break;
    default: x = correct + Inclusive(-3, 3); break;
    }
    // For 2 and an offset of -3, -1 is replaced by a value from 3 to 11. The result never equals
    // the right answer, so the caller can only meet repeats of earlier false ones.
    if (x <= 0 || x == correct) x = correct + Inclusive(1, 9);
    return x;
}

} // namespace Quorrel::Frolix::Games::Mathematics
