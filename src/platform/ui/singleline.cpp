#include "platform/ui/singleline.h"

#include "platform/textfile.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class SingleLineValidator final : public QValidator {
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

}  // namespace

void keepOnOneLine(QLineEdit *box)
{
    box->setValidator(new SingleLineValidator(box));
}
