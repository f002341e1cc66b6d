#include "platform/ui/singleline.h"

#include "platform/textfile.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (TextFile::holdsLineBreak(input)) {
            pos = int(TextFile::oneLine(input.left(pos)).size());
            input = TextFile::oneLine(input);
        }
        return Acceptable;
    }
};

// Knows the box's text before each change (the box itself already holds the new one), so that
// it can tell what the user added and keep only what fits.
class LimitedLineValidator final : public SingleLineValidator {
public:
    LimitedLineValidator(QLineEdit *box, int limit, std::function<void(qsizetype)> cut)
        : SingleLineValidator(box), limit_(limit), cut_(std::move(cut))
    {
        // The validator runs before the box tells of its new text: by then the text is final.
        QObject::connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
        before_ = box->text();
    }

    bool settingWhole = false;

    State validate(QString &input, int &pos) const override
    {
        SingleLineValidator::validate(input, pos);
        const qsizetype room = std::max<qsizetype>(limit_, before_.size());
        if (settingWhole || input.size() <= room)
            return Acceptable;
        // What changed: the text between the run both texts begin with and the run both end with.
        const QString &old = before_;
        qsizetype start = 0;
        const qsizetype shorter = std::min(old.size(), input.size());
        while (start < shorter && old[start] == input[start])
            ++start;
        qsizetype end = 0;
        while (end < shorter - start && old[old.size() - 1 - end] == input[input.size() - 1 - end])
            ++end;
        // Never between the two halves of a character.
        if (start > 0 && input[start - 1].isHighSurrogate())
            --start;
        if (end > 0 && input[input.size() - end].isLowSurrogate())
            --end;
        const QString added = input.mid(start, input.size() - start - end);
        const qsizetype kept = start + end;   // what stays of the old text
        qsizetype fits = std::clamp<qsizetype>(room - kept, 0, added.size());
        if (fits > 0 && fits < added.size() && added[fits - 1].isHighSurrogate())
            --fits;
        const QString result = input.left(start) + added.left(fits) + input.right(end);
        if (added.size() > 1 && cut_) {   // a paste or a drop, not a key
            const qsizetype left = added.size() - fits;
            QTimer::singleShot(0, this, [this, left] { cut_(left); });
        }
        if (result == old)
            return Invalid;   // nothing of it fits: the box stays as it was
        input = result;
        pos = int(start + fits);
        return Acceptable;
    }

private:
    int limit_;
    std::function<void(qsizetype)> cut_;
    mutable QString before_;
};

}  // namespace

void keepOnOneLine(QLineEdit *box)
{
    box->setValidator(new SingleLineValidator(box));
}

void keepOnOneLine(QLineEdit *box, int limit, std::function<void(qsizetype left)> cut)
{
    // The validator keeps the limit: the box's own would cut a paste before it is seen.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new LimitedLineValidator(box, limit, std::move(cut)));
}

void setWholeText(QLineEdit *box, const QString &text)
{
    auto *limited = dynamic_cast<LimitedLineValidator *>(const_cast<QValidator *>(box->validator()));
    if (limited)
        limited->settingWhole = true;
    box->setText(text);
    if (limited)
        limited->settingWhole = false;
}
