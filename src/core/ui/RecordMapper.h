#pragma once
// Binds the fields of a record to the controls of a window: load() puts a record into the
// controls, save() takes the controls back into a record. A window lists each field once, with its
// control, instead of keeping two mirror functions (record -> controls, controls -> record) in step.
//
//     kw::ui::RecordMapper<StaffRecord> m(PlainNumber);
//     m.text(&StaffRecord::hname, htName)
//         .number(&StaffRecord::payyear, htPayYear)
//         .flag(&StaffRecord::quitjob, chkQuitJob)
//         .choice(&StaffRecord::paynum, {optPay[0], optPay[1], optPay[2]}, [this](int i) { payTypeClicked(i); })
//         .bind([this](const StaffRecord& r) { setPhoto(r.picload); },          // anything else
//               [this](StaffRecord& r) { r.picload = m_picPath; });
//
// A field is a member pointer (&StaffRecord::hname) or a function giving the field of a record
// ([k](auto& r) -> auto& { return r.notax[k]; }). Text controls are any with setText() and text()
// or Text() (QLineEdit, the program's own text, date and combo controls); ticks and options are
// QAbstractButtons. Loading runs the bindings in the order they were added, so a control's change
// handler sees the fields added before it already loaded. Saving only reads the controls.
#include "core/text/VbConv.h"
#include "core/ui/modComboBox.h"
#include <QAbstractButton>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

namespace kw::ui {

namespace mapper_detail {
template <class C>
QString textOf(const C* control)
{
    if constexpr (requires { control->Text(); })
        return control->Text();
    else
        return control->text();
}
} // namespace mapper_detail

template <class Record>
class RecordMapper {
public:
    using Load = std::function<void(const Record&)>;
    using Save = std::function<void(Record&)>;
    // How a number field is shown; without one, as stored: 15 significant digits, never an exponent.
    using NumberText = std::function<QString(double)>;

    explicit RecordMapper(NumberText numberText = {}) : m_numberText(std::move(numberText))
    {
        if (!m_numberText) m_numberText = [](double v) { return kw::text::NumberAsStored(v); };
    }

    // Any binding: what loading does with the record, and what saving takes into it.
    RecordMapper& bind(Load load, Save save)
    {
        m_bindings.push_back({std::move(load), std::move(save)});
        return *this;
    }

    // A text field shown as the control's text.
    template <class Field, class C>
    RecordMapper& text(Field field, C* control)
    {
        return bind([field, control](const Record& r) { control->setText(std::invoke(field, r)); },
                    [field, control](Record& r) { std::invoke(field, r) = mapper_detail::textOf(control); });
    }

    // A number field shown as text; saved as the number the text reads as (Val: leading number,
    // 0 for none), converted to the field's type the way a cast does (a whole-number field drops
    // the fraction). While the control still shows the text loading gave it, saving gives the
    // loaded number back: a box showing fewer decimals than the value has (hours 123.5 in a box
    // without decimals shows 124) does not change the value when the record is saved unchanged.
    template <class Field, class C>
    RecordMapper& number(Field field, C* control)
    {
        return number(field, control, m_numberText);
    }
    // The same, shown by a function of its own (a box that marks a number it can't show).
    template <class Field, class C>
    RecordMapper& number(Field field, C* control, NumberText show)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<Field, Record&>>;
        static_assert(std::is_arithmetic_v<T>, "number() binds a number field");
        auto loaded = std::make_shared<Loaded<T>>();
        m_forget.push_back([loaded] { loaded->valid = false; });
        return bind(
            [field, control, loaded, show = std::move(show)](const Record& r) {
                const T v = std::invoke(field, r);
                control->setText(show(double(v)));
                *loaded = {true, mapper_detail::textOf(control), v};
            },
            [field, control, loaded](Record& r) {
                const QString text = mapper_detail::textOf(control);
                if (loaded->valid && text == loaded->text)
                    std::invoke(field, r) = loaded->value;
                else
                    std::invoke(field, r) = static_cast<T>(kw::text::Val(text));
            });
    }

    // A 0/1 field shown as a tick: ticked for any value but 0; saved as 1 or 0.
    template <class Field>
    RecordMapper& flag(Field field, QAbstractButton* box)
    {
        return bind([field, box](const Record& r) { box->setChecked(std::invoke(field, r) != 0); },
                    [field, box](Record& r) { std::invoke(field, r) = box->isChecked() ? 1 : 0; });
    }

    // One bit of a field shown as a tick; several ticks share the field, each keeps the others' bits.
    template <class Field, class T>
    RecordMapper& bit(Field field, T mask, QAbstractButton* box)
    {
        return bind([field, mask, box](const Record& r) { box->setChecked((std::invoke(field, r) & mask) != 0); },
                    [field, mask, box](Record& r) {
                        auto& v = std::invoke(field, r);
                        v = box->isChecked() ? (v | mask) : (v & ~mask);
                    });
    }

    // An index field shown as option buttons, button i for value i. A value without a button leaves
    // the buttons as they are; saving gives the index of the checked button (0 when none is).
    // loaded, when given, runs with the index after a button was checked by loading (a button
    // checked in code sends no click).
    template <class Field>
    RecordMapper& choice(Field field, std::initializer_list<QAbstractButton*> buttons,
                         std::function<void(int)> loaded = {})
    {
        const QVector<QAbstractButton*> list(buttons);
        return bind(
            [field, list, loaded](const Record& r) {
                const auto v = std::invoke(field, r);
                if (v < 0 || v >= list.size()) return;
                const int i = int(v);
                list[i]->setChecked(true);
                if (loaded) loaded(i);
            },
            [field, list](Record& r) {
                int index = 0;
                for (int i = int(list.size()) - 1; i > 0; --i)
                    if (list[i]->isChecked()) {
                        index = i;
                        break;
                    }
                std::invoke(field, r) = index;
            });
    }

    // A 0/1 field shown as a pair of options: the yes button for any value but 0, else the no
    // button; saved as 1 when the yes button is checked, else 0. loaded as for choice().
    template <class Field>
    RecordMapper& yesNo(Field field, QAbstractButton* no, QAbstractButton* yes, std::function<void(int)> loaded = {})
    {
        return bind(
            [field, no, yes, loaded](const Record& r) {
                const int i = std::invoke(field, r) != 0 ? 1 : 0;
                (i == 1 ? yes : no)->setChecked(true);
                if (loaded) loaded(i);
            },
            [field, yes](Record& r) { std::invoke(field, r) = yes->isChecked() ? 1 : 0; });
    }

    // A code field shown as the entry of a code list (modComboBox) whose data is the code; saved as
    // the chosen entry's code, or defaultCode when none is chosen.
    template <class Field>
    RecordMapper& code(Field field, QComboBox* combo, long defaultCode)
    {
        return bind([field, combo](const Record& r) { GetComboTextByData(combo, long(std::invoke(field, r)), true); },
                    [field, combo, defaultCode](Record& r) { std::invoke(field, r) = GetComboData(combo, defaultCode); });
    }

    // Forgets what loading showed (the window was cleared for another record): from now on every
    // number field is saved as its control's text reads.
    void forgetLoaded() const
    {
        for (const auto& f : m_forget) f();
    }

    void load(const Record& record) const
    {
        for (const Binding& b : m_bindings)
            if (b.load) b.load(record);
    }
    void save(Record& record) const
    {
        for (const Binding& b : m_bindings)
            if (b.save) b.save(record);
    }
    // A record made from the controls, starting from a default record.
    Record record() const
    {
        Record r{};
        save(r);
        return r;
    }

private:
    struct Binding {
        Load load;
        Save save;
    };
    template <class T>
    struct Loaded {
        bool valid = false;
        QString text;   // the control's text right after loading
        T value{};      // the loaded value
    };
    NumberText m_numberText;
    QVector<Binding> m_bindings;
    QVector<std::function<void()>> m_forget;
};

} // namespace kw::ui
