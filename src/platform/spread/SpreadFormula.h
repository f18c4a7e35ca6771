#pragma once
// R1C1 formulas of the grid: numbers, cell references (R2C3 absolute, R[-1]C[2] relative, RC5 this
// row, R2C this column), ranges (R1C5:R11C5) inside SUM, + - * /, unary minus and parentheses.
// A leading '=' is allowed. Letters are read without regard to case.
#include <QString>
#include <functional>
#include <memory>

namespace kw::spread {

class Formula {
public:
    struct Node;
    // Parses text; nullptr with an error message when it cannot be read.
    static std::shared_ptr<const Formula> parse(const QString& text, QString* error);
    // Value of the formula standing in cell (col,row). cellValue gives a referenced cell's number;
    // references outside 1..maxCol / 1..maxRow count as 0.
    double evaluate(int col, int row, int maxCol, int maxRow,
                    const std::function<double(int, int)>& cellValue) const;
    ~Formula();
private:
    std::unique_ptr<Node> m_root;
};

} // namespace kw::spread
