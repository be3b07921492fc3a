// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include <chrono>

class QEvent;
class QKeyEvent;

// Tells the presses that a held key repeats from new ones, for the whole application.
//
// Qt marks them (QKeyEvent::isAutoRepeat), but on X11 it has to guess: the X server repeats a held
// key as a release and a press with the same time stamp, and Qt takes the pair for a repeat only
// when it finds the press already read as it handles the release. On a busy machine it often is
// not, and the held key then reaches the program as new presses, one after another. So the
// releases are watched here as well. A press is a repeat too when it follows the release of the
// same key at its time stamp; or, for the key events that the accessibility bridge passes on
// without their time stamps once a screen reader has seen them, when it comes within moments of
// that release, as the pair of a repeat does and no hand pressing a key twice can.
class KeyRepeats : public QObject
{
public:
    // How soon after a key's release a press passed on without a time stamp is a repeat.
    static constexpr std::chrono::milliseconds PairGap{ 30 };

    explicit KeyRepeats(QObject *parent = nullptr);

    bool IsRepeat(const QKeyEvent &press) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    QElapsedTimer m_sinceRelease;
};
