#pragma once
// cTTips: any number of tooltips in the order of adding, reached by position (from 1) or by an
// optional text key. A tooltip goes (and its window with it) when the last holder lets it go.
#include "controls/cTTip.h"
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

class cTTips {
public:
    // Makes a tooltip for the control, creates its window and adds it (under sKey when not empty;
    // a key already in use is refused with std::invalid_argument).
    std::shared_ptr<cTTip> Add(const QString& Caption, QWidget* hWndCtrl, qint32 ttPosition = 0,
                               const QString& sKey = QString());
    // By position (1 = first) or key; a missing one throws std::out_of_range.
    std::shared_ptr<cTTip> Item(int position) const;
    std::shared_ptr<cTTip> Item(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    void Remove(int position);
    void Remove(const QString& key);

    // Enumeration in the order of adding.
    struct Entry {
        std::shared_ptr<cTTip> tip;
        QString key;
    };
    QList<Entry>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_items.cend(); }

private:
    int indexOfKey(const QString& key) const;
    QList<Entry> m_items;
};
