// The test program's entry: a headless QApplication, settings kept away from the user's
// (QStandardPaths test mode), and a temporary AppFolder and lock file for every test.

#include "platform/appfolder.h"
#include "platform/singleinstance.h"
#include "platform/random.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QSettings>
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
        clearSettings();
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        setDialogs(nullptr);
        setRandomSource(nullptr);
        QApplication::closeAllWindows();
        clearSettings();
        AppFolder::setPath({});
        SingleInstance::setLockPath({});
        dir_.reset();
    }

    static void clearSettings()
    {
        // Test mode sends the native store to a throw-away test location.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Torvale"),
                    QStringLiteral("Torvale"));
        s.clear();
        s.sync();
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment);
    return RUN_ALL_TESTS();
}
