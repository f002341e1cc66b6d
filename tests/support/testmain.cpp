// The test program's entry: a headless QApplication (QStandardPaths in test mode), and for every
// test a temporary AppFolder, settings file and lock file, so that no test touches the user's.

#include "platform/appfolder.h"
#include "platform/headless.h"
#include "platform/singleinstance.h"
#include "platform/random.h"
#include "platform/recoverystore.h"
#include "platform/settings.h"
#include "platform/ui/dialogs.h"
#include "support/fakedialogs.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TestEnvironment final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        QDir(dir_->path()).mkpath(QStringLiteral("app/donnees"));
        QDir(dir_->path()).mkpath(QStringLiteral("app/images"));
        AppFolder::setPath(dir_->filePath(QStringLiteral("app")));
        SingleInstance::setLockPath(dir_->filePath(QStringLiteral("torvale.lock")));
        Settings::useFile(dir_->filePath(QStringLiteral("settings.ini")));
        RecoveryStore::setFolder(dir_->filePath(QStringLiteral("recuperation")));
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        setRandomSource(nullptr);
        {
            // Windows left open close unanswered: a changed document's question is closed by its
            // title bar, and no system dialog ever waits for a click.
            FakeDialogs quiet;
            QApplication::closeAllWindows();
        }
        setDialogs(nullptr);
        Settings::useFile({});
        AppFolder::setPath({});
        SingleInstance::setLockPath({});
        RecoveryStore::setFolder({});
        dir_.reset();
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char **argv)
{
    Headless::usePlatform();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment);
    return RUN_ALL_TESTS();
}
