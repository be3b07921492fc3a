// SPDX-License-Identifier: MIT
#include "ui/KeyRepeats.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyRepeats::KeyRepeats(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeyRepeats::IsRepeat(const QKeyEvent &press) const
{
    if (press.isAutoRepeat())
        return true;
    if (press.key() != m_releasedKey)
        return false;
    // From the window system, with the time stamp it gave.
    if (press.timestamp() != 0)
        return press.timestamp() == m_releasedAt;
    // Passed on by the accessibility bridge, which posts a copy of each key event without its time
    // stamp. (A key event without one that comes straight from the window system is made by a
    // program, as the tests make them: taken as marked.)
    return !press.spontaneous() && m_sinceRelease.isValid()
            && m_sinceRelease.elapsed() < PairGap.count();
}

bool KeyRepeats::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto &release = static_cast<const QKeyEvent &>(*event);
        m_releasedKey = release.key();
        m_releasedAt = release.timestamp();
        m_sinceRelease.start();
    }
    return QObject::eventFilter(watched, event);
}
