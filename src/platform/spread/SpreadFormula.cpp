/*
 * Parses formula text with R1C1-style cell references into a tree of nodes and evaluates that tree
 * against a cell-value callback. Formula::parse runs the recursive-descent Parser once. Each later
 * evaluate call walks the tree with eval, resolving references relative to the cell being
 * computed. Parsing keeps only the first error and returns no formula when there is one.
 * Evaluation never fails: cells off the sheet read as 0, and division by zero gives 0.
 */
#include "platform/spread/SpreadFormula.h"
#include <algorithm>
#include <vector>

namespace kw::spread {

// One node of the parsed tree. Add, Sub, Mul, Div and Range have two kids, Neg has one, Sum has
// any number, and Num and Ref have none.
struct Formula::Node {
    enum Kind { Num, Ref, Range, Add, Sub, Mul, Div, Neg, Sum } kind = Num;
    double num = 0;
    // Ref: row/col offsets (relative) or numbers (absolute)
    bool rowAbs = false, colAbs = false;
    // For a relative part the value is an offset from the evaluating cell; for an absolute part it
    // is the row or column number itself.
    int rowVal = 0, colVal = 0;
    std::vector<std::unique_ptr<Node>> kids;
};

namespace {

using Node = Formula::Node;

// Recursive descent with one level per precedence: expr handles + and -, term handles * and /,
// unary handles a leading sign, and primary handles numbers, references, brackets and SUM. Binary
// operators fold to the left, so "1-2-3" is (1-2)-3.
class Parser {
public:
    explicit Parser(const QString& t) : s(t) {}
    std::unique_ptr<Node> parseAll(QString* err)
    {
        skip();
        // A leading '=' is optional.
        if (peek() == QLatin1Char('='))
            ++i;
        auto n = expr();
        skip();
        // Stopping short of the end means a token that no rule takes, such as the 'e' left over
        // from "2e".
        if (n && i != s.size())
            fail(QStringLiteral("unexpected '%1'").arg(s.mid(i, 1)));
        if (!error.isEmpty()) {
            if (err)
                *err = error;
            return nullptr;
        }
        return n;
    }

private:
    // Refers to the caller's text, which must outlive the parser.
    const QString& s;
    int i = 0;
    QString error;

    // Upper-cased, so r, c, e and sum read like their capitals; at the end it gives a null QChar,
    // which matches no token.
    QChar peek() { return i < s.size() ? s[i].toUpper() : QChar(); }
    void skip() { while (i < s.size() && s[i].isSpace()) ++i; }
    // Only the first message is kept. Parsing goes on with placeholder Num nodes so each level
    // returns normally, and parseAll discards the tree when any error was recorded.
    void fail(const QString& m) { if (error.isEmpty()) error = m; }

    std::unique_ptr<Node> make(Node::Kind k) { auto n = std::make_unique<Node>(); n->kind = k; return n; }

    std::unique_ptr<Node> expr()
    {
        auto l = term();
        for (;;) {
            skip();
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return l;
            ++i;
            auto n = make(c == QLatin1Char('+') ? Node::Add : Node::Sub);
            n->kids.push_back(std::move(l));
            n->kids.push_back(term());
            l = std::move(n);
        }
    }
    std::unique_ptr<Node> term()
    {
        auto l = unary();
        for (;;) {
            skip();
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                return l;
            ++i;
            auto n = make(c == QLatin1Char('*') ? Node::Mul : Node::Div);
            n->kids.push_back(std::move(l));
            n->kids.push_back(unary());
            l = std::move(n);
        }
    }
    std::unique_ptr<Node> unary()
    {
        skip();
        // A sign binds tighter than * and /: "-2*3" is Neg(2) times 3, and "--5" nests two Negs.
        if (peek() == QLatin1Char('-')) {
            ++i;
            auto n = make(Node::Neg);
            n->kids.push_back(unary());
            return n;
        }
        if (peek() == QLatin1Char('+')) {
            ++i;
            return unary();
        }
        return primary();
    }
    // Takes an optional sign and then digits; when no number is read, the position goes back so
    // the caller can rewind.
    bool readInt(int* v)
    {
        int start = i;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
        bool ok = false;
        *v = s.mid(start, i - start).toInt(&ok);
        if (!ok)
            i = start;
        return ok;
    }
    // Reads R...C... at i; false (i unchanged) when it is no reference.
    bool readRef(Node* n)
    {
        const int start = i;
        if (peek() != QLatin1Char('R'))
            return false;
        ++i;
        n->rowAbs = false;
        n->rowVal = 0;
        // R[n] is an offset from the current row, Rn is the absolute row, and a bare R is an
        // offset of zero; the column is read the same way. At row 5, column 3, R[-1]C2 is row 4,
        // column 2.
        if (peek() == QLatin1Char('[')) {
            ++i;
            if (!readInt(&n->rowVal) || peek() != QLatin1Char(']')) { i = start; return false; }
            ++i;
        } else if (i < s.size() && s[i].isDigit()) {
            readInt(&n->rowVal);
            n->rowAbs = true;
        }
        if (peek() != QLatin1Char('C')) { i = start; return false; }
        ++i;
        n->colAbs = false;
        n->colVal = 0;
        if (peek() == QLatin1Char('[')) {
            ++i;
            if (!readInt(&n->colVal) || peek() != QLatin1Char(']')) { i = start; return false; }
            ++i;
        } else if (i < s.size() && s[i].isDigit()) {
            readInt(&n->colVal);
            n->colAbs = true;
        }
        // A reference is not followed by a letter (that would be a function name such as ROUND).
        if (i < s.size() && s[i].isLetter()) { i = start; return false; }
        return true;
    }
    std::unique_ptr<Node> refOrRange()
    {
        auto a = make(Node::Ref);
        if (!readRef(a.get()))
            return nullptr;
        skip();
        // Only a ':' after a reference makes a range; a second part that is no reference fails the
        // parse.
        if (peek() == QLatin1Char(':')) {
            ++i;
            skip();
            auto b = make(Node::Ref);
            if (!readRef(b.get())) {
                fail(QStringLiteral("bad range"));
                return make(Node::Num);
            }
            auto r = make(Node::Range);
            r->kids.push_back(std::move(a));
            r->kids.push_back(std::move(b));
            return r;
        }
        return a;
    }
    std::unique_ptr<Node> primary()
    {
        skip();
        const QChar c = peek();
        if (c == QLatin1Char('(')) {
            ++i;
            auto n = expr();
            skip();
            if (peek() != QLatin1Char(')'))
                fail(QStringLiteral("missing ')'"));
            else
                ++i;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            int start = i;
            while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            // An exponent is kept only when digits follow it; otherwise the position goes back to
            // the E.
            if (i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
                int save = i;
                ++i;
                if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
                    ++i;
                if (i < s.size() && s[i].isDigit()) {
                    while (i < s.size() && s[i].isDigit())
                        ++i;
                } else {
                    i = save;
                }
            }
            bool ok = false;
            auto n = make(Node::Num);
            n->num = s.mid(start, i - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number"));
            return n;
        }
        if (c.isLetter()) {
            if (auto r = refOrRange()) {
                // A range is allowed only as an argument of SUM, which reads its arguments itself.
                if (r->kind == Node::Range)
                    fail(QStringLiteral("a range stands only inside SUM"));
                return r;
            }
            int start = i;
            while (i < s.size() && s[i].isLetterOrNumber())
                ++i;
            const QString name = s.mid(start, i - start).toUpper();
            skip();
            // SUM is the only function name accepted.
            if (name != QLatin1String("SUM")) {
                fail(QStringLiteral("unknown function %1").arg(name));
                return make(Node::Num);
            }
            if (peek() != QLatin1Char('(')) {
                fail(QStringLiteral("missing '('"));
                return make(Node::Num);
            }
            ++i;
            auto n = make(Node::Sum);
            skip();
            // SUM() with no arguments is an empty sum and evaluates to 0.
            if (peek() == QLatin1Char(')')) {
                ++i;
                return n;
            }
            for (;;) {
                skip();
                std::unique_ptr<Node> arg;
                const int save = i;
                // A reference or range counts as a whole argument only when ',' or ')' follows it.
                // Otherwise the position goes back and the argument is read as an expression, so
                // "SUM(RC[-1]*2)" parses.
                if (auto r = refOrRange()) {
                    skip();
                    if (peek() == QLatin1Char(',') || peek() == QLatin1Char(')'))
                        arg = std::move(r);
                    else
                        i = save;
                }
                if (!arg)
                    arg = expr();
                n->kids.push_back(std::move(arg));
                skip();
                if (peek() == QLatin1Char(',')) {
                    ++i;
                    continue;
                }
                if (peek() == QLatin1Char(')')) {
                    ++i;
                    break;
                }
                fail(QStringLiteral("missing ')'"));
                break;
            }
            return n;
        }
        fail(c.isNull() ? QStringLiteral("unexpected end") : QStringLiteral("unexpected '%1'").arg(c));
        return make(Node::Num);
    }
};

// The cell being evaluated and the sheet's size; the callback pointer is valid only during one
// evaluate call.
struct Ctx {
    int col, row, maxCol, maxRow;
    const std::function<double(int, int)>* cell;
};

void resolve(const Node& n, const Ctx& c, int* r, int* cl)
{
    *r = n.rowAbs ? n.rowVal : c.row + n.rowVal;
    *cl = n.colAbs ? n.colVal : c.col + n.colVal;
}

double cellAt(const Ctx& c, int r, int cl)
{
    // Cells outside 1..maxRow and 1..maxCol read as 0, so a reference off the sheet adds nothing.
    if (r < 1 || cl < 1 || r > c.maxRow || cl > c.maxCol)
        return 0;
    // The callback takes the column first, then the row.
    return (*c.cell)(cl, r);
}

double eval(const Node& n, const Ctx& c)
{
    switch (n.kind) {
    case Node::Num: return n.num;
    case Node::Ref: {
        int r, cl;
        resolve(n, c, &r, &cl);
        return cellAt(c, r, cl);
    }
    case Node::Range: {
        int r1, c1, r2, c2;
        resolve(*n.kids[0], c, &r1, &c1);
        resolve(*n.kids[1], c, &r2, &c2);
        // The corners may come in any order; the range is then clipped to the sheet. At row 2,
        // R[-5]C1:R[1]C1 covers rows -3 to 3, clipped to 1 to 3, and a range wholly off the sheet
        // sums to 0 because the loops never run.
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        r1 = std::max(r1, 1); c1 = std::max(c1, 1);
        r2 = std::min(r2, c.maxRow); c2 = std::min(c2, c.maxCol);
        double s = 0;
        for (int r = r1; r <= r2; ++r)
            for (int cl = c1; cl <= c2; ++cl)
                s += cellAt(c, r, cl);
        return s;
    }
    case Node::Add: return eval(*n.kids[0], c) + eval(*n.kids[1], c);
    case Node::Sub: return eval(*n.kids[0], c) - eval(*n.kids[1], c);
    case Node::Mul: return eval(*n.kids[0], c) * eval(*n.kids[1], c);
    case Node::Div: {
        // A zero divisor gives 0, and the numerator is then not evaluated.
        const double d = eval(*n.kids[1], c);
        return d == 0 ? 0 : eval(*n.kids[0], c) / d;
    }
    case Node::Neg: return -eval(*n.kids[0], c);
    case Node::Sum: {
        double s = 0;
        for (const auto& k : n.kids)
            s += eval(*k, c);
        return s;
    }
    }
    // Reached only for a kind outside the enum.
    return 0;
}

} // namespace

Formula::~Formula() = default;

// Returns null, and fills error when given, if the text does not parse; a formula parsed once can
// be evaluated any number of times for different cells.
std::shared_ptr<const Formula> Formula::parse(const QString& text, QString* error)
{
    Parser p(text);
    auto root = p.parseAll(error);
    if (!root)
        return nullptr;
    auto f = std::make_shared<Formula>();
    f->m_root = std::move(root);
    return f;
}

double Formula::evaluate(int col, int row, int maxCol, int maxRow,
                         const std::function<double(int, int)>& cellValue) const
{
    Ctx c{col, row, maxCol, maxRow, &cellValue};
    return eval(*m_root, c);
}

} // namespace kw::spread
