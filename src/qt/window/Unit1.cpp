// SPDX-License-Identifier: MIT
#include "window/Unit1.h"

#include "ui_Unit1.h"

#include "dialogs/Confirmation.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/InputBox.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PasswordBox.h"
#include "drill/LabelPlace.h"
#include "drill/Texts.h"
#include "printing/PrintQueue.h"
#include "quiz/QuizState.h"
#include "window/AccessibleFocus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Handlers run through the error report: an exception they raise is shown, and the program
// carries on.
template <typename Sender, typename Signal>
void ConnectHandler(Sender *sender, Signal signal, TForm1 *form, void (TForm1::*handler)())
{
    QObject::connect(sender, signal, form, [form, handler] {
        dialogs::ReportingErrors([form, handler] { (form->*handler)(); });
    });
}

std::unique_ptr<Ui::TForm1> SetUpForm(QWidget *form)
{
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(form);
    return ui;
}

// Labels take the size of their caption, and stay whole inside the window (drill::LabelLeft).
void SetLabelCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
    label->move(drill::LabelLeft(label->x(), label->width(), label->parentWidget()->width()),
                label->y());
}

// A key as the window's rules see it.
drill::KeyPress KeyPressOf(const QKeyEvent &event)
{
    constexpr Qt::KeyboardModifiers commandModifiers =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return { .Key = event.key(),
             .Enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter,
             .MarkedAsRepeat = event.isAutoRepeat(),
             .CommandModifier = (event.modifiers() & commandModifiers) != 0 };
}

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent),
      m_ui(SetUpForm(this)),
      m_report(m_ui->RichEdit1->document()),
      m_rules(*this),
      m_printQueue(std::make_unique<printing::PrintQueue>(this))
{
    // A title bar with the caption alone, on a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Centred on the screen's free area. Where the screen is too small for the window, its
    // top-left corner, with the title and the question, stays on it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect place = frameGeometry();
        place.moveCenter(available.center());
        move(std::max(place.left(), available.left()), std::max(place.top(), available.top()));
    }
    m_ui->Edit1->installEventFilter(this);
    ConnectHandler(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(m_ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    ConnectHandler(m_ui->Help1, &QAction::triggered, this, &TForm1::Help1Click);
    ConnectHandler(m_ui->Close1, &QAction::triggered, this, &TForm1::Close1Click);
    // F1 recalls the instructions from the keyboard, even while the answer field has the focus.
    addAction(m_ui->Help1);
    m_ui->Edit1->setFocus();

    connect(m_printQueue.get(), &printing::PrintQueue::Failed, this, &TForm1::PrintFailed);
    connect(m_printQueue.get(), &printing::PrintQueue::HandedOver, this, &TForm1::PrintHandedOver);
    connect(m_printQueue.get(), &printing::PrintQueue::Idle, this, &TForm1::PrintsDone);
    connect(m_printQueue.get(), &printing::PrintQueue::PasswordWanted, this,
            &TForm1::PrintPasswordWanted);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    m_rules.FormCreate();
    DescribeAnswerField();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->Edit1 && event->type() == QEvent::KeyPress) {
        const auto &keyEvent = static_cast<const QKeyEvent &>(*event);
        dialogs::ReportingErrors([&] { Edit1KeyDown(keyEvent); });
    } else if (watched == m_ui->Edit1 && event->type() == QEvent::KeyRelease) {
        m_rules.KeyUp(static_cast<const QKeyEvent &>(*event).key());
    }
    // The key goes on to the field in every case.
    return QWidget::eventFilter(watched, event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Reaches the window from every control but the answer field, which has its own menu.
    m_ui->PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    const std::optional<drill::Control> pressed = m_rules.WindowKeyDown(KeyPressOf(*event));
    if (!pressed) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto *button = static_cast<QPushButton *>(Widget(*pressed));
    // The button shows itself pressed for a moment before it clicks. A press that comes meanwhile
    // first clicks it for the earlier one, so that each press is one click.
    if (button->isDown())
        button->click();
    if (button->isVisible())
        button->animateClick();
}

void TForm1::keyReleaseEvent(QKeyEvent *event)
{
    m_rules.KeyUp(event->key());
    QWidget::keyReleaseEvent(event);
}

void TForm1::showEvent(QShowEvent *event)
{
    // The labels take the size of their captions as the window shows, not before: measuring them
    // loads the fonts of their sizes, which the start-up dialogues do without.
    for (QLabel *label : { m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4, m_ui->Label5 })
        SetLabelCaption(label, label->text());
    QWidget::showEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    // Keys let go while another window has the keyboard are let go there.
    if (event->type() == QEvent::ActivationChange)
        m_rules.KeyboardLost();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closed from outside (by the desktop): the pupil leaves without being asked. The window
    // hides itself rather than close, so that the program ends when its prints are done.
    event->ignore();
    Leave();
}

void TForm1::Edit1KeyDown(const QKeyEvent &event)
{
    const drill::AnswerOutcome outcome = m_rules.Edit1KeyDown(KeyPressOf(event));
    if (outcome == drill::AnswerOutcome::NoAnswer)
        return;
    DescribeAnswerField();
    if (outcome == drill::AnswerOutcome::Finished)
        ShowResultPhase();
    else
        // A screen reader hears the next question and the state of the quiz at once.
        window::RenewAccessibleFocus(m_ui->Edit1);
}

void TForm1::Button2Click()
{
    m_rules.Button2Click();
}

void TForm1::Button1Click()
{
    m_rules.Button1Click();
}

void TForm1::Help1Click()
{
    m_rules.Help1Click();
}

void TForm1::Close1Click()
{
    m_rules.Close1Click();
}

void TForm1::ShowMessage(const std::string &text)
{
    dialogs::ShowMessage(Text(text));
}

std::string TForm1::InputBox(const std::string &caption, const std::string &prompt,
                             const std::string &defaultText)
{
    return dialogs::InputBox(Text(caption), Text(prompt), Text(defaultText)).toStdString();
}

bool TForm1::Confirm(const std::string &question)
{
    return dialogs::Confirm(Text(question));
}

void TForm1::ShowErrorReport(const std::string &message)
{
    dialogs::ShowErrorReport(Text(message));
}

QWidget *TForm1::Widget(drill::Control control) const
{
    switch (control) {
    case drill::Control::RichEdit1:
        return m_ui->RichEdit1;
    case drill::Control::Label1:
        return m_ui->Label1;
    case drill::Control::Panel1:
        return m_ui->Panel1;
    case drill::Control::Edit1:
        return m_ui->Edit1;
    case drill::Control::Label2:
        return m_ui->Label2;
    case drill::Control::Label3:
        return m_ui->Label3;
    case drill::Control::Label4:
        return m_ui->Label4;
    case drill::Control::Label5:
        return m_ui->Label5;
    case drill::Control::Button1:
        return m_ui->Button1;
    case drill::Control::Button2:
        break;
    }
    return m_ui->Button2;
}

void TForm1::SetVisible(drill::Control control, bool visible)
{
    Widget(control)->setVisible(visible);
}

void TForm1::SetCaption(drill::Control control, const std::string &text)
{
    if (control == drill::Control::Panel1)
        m_ui->Panel1->setText(Text(text));
    else
        SetLabelCaption(static_cast<QLabel *>(Widget(control)), Text(text));
}

std::string TForm1::AnswerText() const
{
    return m_ui->Edit1->text().toStdString();
}

void TForm1::ClearAnswer()
{
    m_ui->Edit1->clear();
}

void TForm1::StartReport(const std::string &name)
{
    m_report.StartReport(name);
}

void TForm1::AddResultLine(const quiz::Assessment &assessment)
{
    m_report.AddResultLine(assessment.QuestionNo, assessment.Question, assessment.Typed,
                           assessment.VerdictText());
}

void TForm1::AddFinalScore(int score, int questionCount)
{
    m_report.AddFinalScore(score, questionCount);
}

void TForm1::PrintReport()
{
    // Each press is a job of its own, printed after those asked for before it: the report as it
    // is now.
    m_printQueue->Print(report::JobTitle, m_report.PdfDrawing());
}

void TForm1::Terminate()
{
    Leave();
}

void TForm1::StopPrinting()
{
    m_printQueue->Stop();
}

// The window goes at once. The program ends now, or once no report is being handed over any more
// (PrintsDone): the print queue gives up each one that the print system leaves unanswered for its
// response limit, and that rule alone says how long the program waits.
void TForm1::Leave()
{
    hide();
    m_left = true;
    if (!m_printQueue->IsHandingOver())
        QCoreApplication::exit(0);
}

// Told to the pupil while in the window; once the pupil has left, nobody is there to read it.
void TForm1::PrintFailed(const QString &message)
{
    if (!m_left)
        dialogs::ShowErrorReport(message);
}

// A screen reader says where the report went: the window (with the final score), the report and
// its print button describe it, and the one of them that has the keyboard is presented anew. The
// others are presented anew once they take the keyboard; meanwhile no screen reader says the
// window's new description on its own while the report has the keyboard.
void TForm1::PrintHandedOver(const QString &printer)
{
    if (m_left)
        return;
    const QString sent = u"The report was sent to the printer %1."_s.arg(printer);
    setAccessibleDescription(m_ui->Label5->text() + u'\n' + sent);
    m_ui->RichEdit1->setAccessibleDescription(sent);
    m_ui->Button1->setAccessibleDescription(sent);
    const QWidget *focused = QApplication::focusWidget();
    const std::initializer_list<QWidget *> describing{ this, m_ui->RichEdit1, m_ui->Button1 };
    for (QWidget *widget : describing) {
        if (widget == focused)
            window::RenewAccessibleFocus(widget);
        else
            window::RenewAccessibleObject(widget);
    }
}

// Asked in the program's own box, over the window, while the print waits; once the pupil has left,
// nobody is there to ask, and that print is not sent.
void TForm1::PrintPasswordWanted(const QString &server, const QString &user)
{
    std::optional<dialogs::Login> login;
    if (!m_left)
        login = dialogs::PasswordBox(QString::fromUtf8(drill::ApplicationTitle), server, user);
    if (login)
        m_printQueue->GivePassword(login->User, login->Password);
    else
        m_printQueue->DeclinePassword();
}

void TForm1::PrintsDone()
{
    if (m_left)
        QCoreApplication::exit(0);
}

// The answer field is gone; keys now go to the window, where P and C press the buttons. A
// screen reader presents the window with the final score as it takes the focus.
void TForm1::ShowResultPhase()
{
    setAccessibleDescription(m_ui->Label5->text());
    window::RenewAccessibleObject(this);
    setFocus();
}

// A screen reader on the answer field reads the question and the state of the quiz with it, and
// hears them again whenever they change.
void TForm1::DescribeAnswerField()
{
    m_ui->Edit1->setAccessibleDescription(
            QStringList{ m_ui->Panel1->text(), m_ui->Label4->text(), m_ui->Label5->text() }.join(
                    u'\n'));
}
