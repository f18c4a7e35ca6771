/*
 * Keeps tooltips as entries of a shared tip and an optional key. Add creates the tip's window
 * before appending it. Item and Remove find an entry by a position counted from 1, or by a key
 * matched without regard to case.
 */
#include "controls/cTTips.h"

std::shared_ptr<cTTip> cTTips::Add(const QString& Caption, QWidget* hWndCtrl, qint32 ttPosition, const QString& sKey)
{
    // An empty key skips the duplicate check, so any number of tips without a key can be added;
    // "Key" and "KEY" count as the same key.
    if (!sKey.isEmpty() && indexOfKey(sKey) >= 0) throw std::invalid_argument("This key is already associated with an element of this collection");
    auto tip = std::make_shared<cTTip>();
    tip->CreateToolTip(Caption, hWndCtrl, ttPosition);
    m_items.append({tip, sKey});
    return tip;
}

int cTTips::indexOfKey(const QString& key) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i].key.isEmpty() && m_items[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::shared_ptr<cTTip> cTTips::Item(int position) const
{
    if (position < 1 || position > m_items.size()) throw std::out_of_range("Invalid procedure call or argument");
    return m_items[position - 1].tip;
}

std::shared_ptr<cTTip> cTTips::Item(const QString& key) const
{
    const int i = indexOfKey(key);
    if (i < 0) throw std::out_of_range("Invalid procedure call or argument");
    return m_items[i].tip;
}

void cTTips::Remove(int position)
{
    if (position < 1 || position > m_items.size()) throw std::out_of_range("Invalid procedure call or argument");
    m_items.removeAt(position - 1);
}

void cTTips::Remove(const QString& key)
{
    const int i = indexOfKey(key);
    if (i < 0) throw std::out_of_range("Invalid procedure call or argument");
    m_items.removeAt(i);
}
