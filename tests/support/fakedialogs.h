#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QList>
#include <QPrinter>
#include <QStringList>
#include <deque>
#include <functional>

// Dialogs that answer from queues and remember what they were asked. Installs itself for the
// life of the object.
class FakeDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        Answer defaultAnswer;
    };

    FakeDialogs() { setDialogs(this); }
    ~FakeDialogs() override { setDialogs(nullptr); }

    // Answers given in turn; when a queue is empty: Ok/Closed, cancel, cancel, cancel.
    std::deque<Answer> messageAnswers;
    // Called with each message as it is asked, before it is answered (the world may change meanwhile).
    std::function<void(const Message &)> onMessage;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QColor>> colorAnswers;

    // What to do with each modal window of the program's own, in turn (click a button, close it);
    // when none is queued the window is closed by its title bar. Titles are noted first.
    std::deque<std::function<void(QDialog &)>> modalActions;
    QStringList modalTitles;

    // Print dialogs: each answer is the range chosen (true: the selection, false: everything),
    // or nothing for a cancel; accepted prints go to PDF files at printFile.
    struct PrintRequest {
        QString title;
        bool selectionChosen;
    };
    std::deque<std::optional<bool>> printAnswers;
    QList<PrintRequest> printRequests;
    QString printFile;

    QList<Message> messages;
    QList<FileRequest> fileRequests;
    QList<QColor> colorPresets;
    QStringList inputPrompts;
    QStringList inputTitles;
    QStringList inputDefaults;

    Answer message(QWidget *, const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override
    {
        messages.append({text, title, icon, buttons, defaultAnswer});
        if (onMessage)
            onMessage(messages.last());
        if (messageAnswers.empty())
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Closed;
        const Answer a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }

    std::optional<QString> openFile(QWidget *, const FileRequest &request) override
    {
        fileRequests.append(request);
        return next(fileAnswers);
    }

    std::optional<QString> saveFile(QWidget *, const FileRequest &request) override
    {
        fileRequests.append(request);
        return next(fileAnswers);
    }

    std::optional<QString> inputBox(QWidget *, const QString &prompt, const QString &title,
                                    const QString &defaultText) override
    {
        inputPrompts.append(prompt);
        inputTitles.append(title);
        inputDefaults.append(defaultText);
        return next(inputAnswers);
    }

    std::optional<QColor> chooseColor(QWidget *, const QColor &preset) override
    {
        colorPresets.append(preset);
        return next(colorAnswers);
    }

    // The preview draws at once on a PDF printer, as the preview dialog would for its first look.
    void printPreview(QWidget *, const QString &title, const std::function<void(QPrinter *)> &paint) override
    {
        previewTitles.append(title);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewFile);
        paint(&printer);
    }
    QStringList previewTitles;
    QString previewFile;   // where the preview's pages go; empty for nowhere

    bool printDialog(QWidget *, QPrinter &printer, const QString &title, bool selectionChosen) override
    {
        printRequests.append({title, selectionChosen});
        const std::optional<bool> selection = next(printAnswers);
        if (!selection)
            return false;
        printer.setPrintRange(*selection ? QPrinter::Selection : QPrinter::AllPages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }

    int runModal(QDialog *dialog) override
    {
        modalTitles.append(dialog->windowTitle());
        dialog->setResult(0);
        dialog->show();
        if (modalActions.empty()) {
            dialog->close();
        } else {
            const auto act = modalActions.front();
            modalActions.pop_front();
            act(*dialog);
        }
        dialog->hide();
        return dialog->result();
    }

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> v = queue.front();
        queue.pop_front();
        return v;
    }
};
