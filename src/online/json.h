#pragma once
// JSON text to the program's values and back. The reader is lenient: comments, single-quoted texts,
// unquoted keys and missing commas are accepted; it never fails as a whole and returns what it
// could read. The writer gives compact text that the reader reads back to equal values.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace kw::online {

// An exact decimal: up to 29 significant digits with a decimal scale, never an approximation.
struct JsonDecimal {
    bool negative = false;
    QString digits = QStringLiteral("0");   // without leading zeros ("0" for zero)
    int scale = 0;                         // digits after the decimal point
    // Reads a run of "+-0123456789.eE"; false for a run that is no number or is out of range.
    static bool parse(const QString& run, JsonDecimal* out);
    QString toString() const;              // digits, optional minus and point; no exponent
    bool operator==(const JsonDecimal& o) const;   // by value: 1.50 equals 1.5
};

class JsonValue {
public:
    enum Type { Empty, Null, Bool, Number, Text, Dictionary, Collection };
    using Member = QPair<QString, JsonValue>;

    JsonValue() = default;
    static JsonValue null();
    static JsonValue boolean(bool b);
    static JsonValue number(const JsonDecimal& d);
    static JsonValue number(const QString& decimalText);   // "12", "1.50"
    static JsonValue text(const QString& s);
    static JsonValue dictionary();
    static JsonValue collection();

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Empty; }
    bool isDictionary() const { return m_type == Dictionary; }
    bool isCollection() const { return m_type == Collection; }
    bool toBool() const { return m_type == Bool && m_bool; }
    const JsonDecimal& decimal() const { return m_number; }
    // The value as text: a text as it is, a number as its decimal text, true/false, "" otherwise.
    QString toText() const;

    // Dictionary: members in the order added; keys compare exactly. A missing key gives the empty value.
    const QList<Member>& members() const { return m_members; }
    bool contains(const QString& key) const;
    const JsonValue& operator[](const QString& key) const;
    // Adds a member; false when the key is already there (nothing changes).
    bool add(const QString& key, const JsonValue& value);
    // Collection: elements from 1.
    const QList<JsonValue>& items() const { return m_items; }
    int count() const { return int(m_type == Collection ? m_items.size() : m_members.size()); }
    const JsonValue& item(int oneBased) const;
    void append(const JsonValue& value) { m_items.append(value); }

    bool operator==(const JsonValue& o) const;
    bool operator!=(const JsonValue& o) const { return !(*this == o); }

private:
    Type m_type = Empty;
    bool m_bool = false;
    JsonDecimal m_number;
    QString m_text;
    QList<Member> m_members;
    QList<JsonValue> m_items;
};

// A dictionary (the text is an object), a collection (an array), or the empty value. Never throws.
JsonValue JSONParse(const QString& text);
// Compact JSON text of a value. An empty value is written as null, so that the text stays readable.
QString JSONToString(const JsonValue& value);

} // namespace kw::online
