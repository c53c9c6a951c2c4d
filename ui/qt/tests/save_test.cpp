// 保存计算书 on the Qt window when the system refuses: a full disk, a read-only or an
// immutable earlier file. The message names the system's reason (a Chinese phrase and the
// system's own words), the earlier file stays whole and nothing is left beside it. A name
// with a double quote, which the save dialog would read as another name, is refused and
// nothing is written anywhere. The replacement keeps an earlier file's permissions.
//
// The full disk is a small tmpfs that tools/tests/small_disk.sh mounts for this run alone
// and names in TARNOVEL_SMALL_DISK (ctest's save_test_full_disk).

#include "ui/qt/save_file.h"
#include "window_test.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray local(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The system's words for `error`, as the program shows them.
QString systemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes `name` until the disk refuses more: whether it ended on a full disk.
bool fillDisk(const QString& name) {
    const int fd = open(local(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(1 << 16, 'x');
    ssize_t written = 0;
    do
        written = write(fd, block.data(), block.size());
    while (written > 0 || (written < 0 && errno == EINTR));
    const bool full = written < 0 && errno == ENOSPC;
    close(fd);
    return full;
}

// The file's immutable flag (chattr +i) set or cleared: 0, or the errno (root alone may).
int setImmutable(const QString& path, bool on) {
    const int fd = open(local(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? 0 : errno;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    if (!error && ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        error = errno;
    close(fd);
    return error;
}

mode_t modeOf(const QString& path) {
    struct stat s {};
    return stat(local(path).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
}

} // namespace

class SaveTest : public QObject, private WindowTest {
    Q_OBJECT

private:
    // 保存计算书 through the results' menu: the title block as it is, then `name` typed
    // into the save dialog's name field in `folder` and its Save button pressed (the
    // dialog's question whether to replace an earlier file answered Yes); the message that
    // follows.
    QString saveReport(const QString& folder, const QString& name) {
        expectMenu(qs(reportItem));
        expect([](QWidget* w) {
            QCOMPARE(w->objectName(), QString("TitleDialog"));
            QTest::mouseClick(w->findChild<QPushButton*>("Ok"), Qt::LeftButton);
        });
        expect([folder, name](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "the save dialog was expected");
            dialog->setDirectory(folder);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            dialog->findChild<QDialogButtonBox*>("buttonBox")
                ->button(QDialogButtonBox::Save)
                ->click();
        });
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            expect([](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY2(box, "the question whether to replace the file was expected");
                box->button(QMessageBox::Yes)->click();
            });
        QString message;
        expectMessage(&message);
        rightClickResult();
        [this] {
            QTRY_VERIFY(expected.empty());
        }();
        return message;
    }
    // The message says the report was not saved at `path`, then gives `error`'s reason.
    static void checkReason(const QString& message, const QString& path, const QString& phrase,
                            int error) {
        QVERIFY2(message.startsWith("计算书没有保存：\n“" + path + "”\n"), qPrintable(message));
        QVERIFY2(message.contains(phrase + " (" + systemWords(error) + ")"), qPrintable(message));
    }

private slots:
    void initTestCase() { startGuard(); }
    void init() {
        openWindow();
        calculate();
    }
    void cleanup() { closeWindow(); }

    // Saved over an earlier report on a disk that fills up on the way: "磁盘已满" and the
    // system's words; the earlier report whole; no temporary file left.
    void fullDiskSaysSoAndKeepsTheEarlierFile() {
        const QString disk = qEnvironmentVariable("TARNOVEL_SMALL_DISK");
        if (disk.isEmpty())
            QSKIP("no small disk: ctest runs this as save_test_full_disk, through "
                  "tools/tests/small_disk.sh, which mounts one where it can");
        const QString earlier = disk + "/计算书.html";
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier report") == 14);
        }
        QVERIFY2(fillDisk(disk + "/filler"), "the disk did not fill up");
        const QString message = saveReport(disk, "计算书.html");
        checkReason(message, earlier, "磁盘已满", ENOSPC);
        QCOMPARE(contentsOf(earlier), QByteArray("earlier report"));
        QCOMPARE(filesIn(disk), QStringList({"filler", "计算书.html"}));
    }

    // An earlier file its owner made read-only, or one marked immutable (chattr +i, root
    // alone may): refused with the reason, left as it was, nothing beside it.
    void protectedEarlierFileIsLeftAsItWas_data() {
        QTest::addColumn<bool>("immutable");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("error");
        QTest::newRow("read-only") << false << "没有写入权限（拒绝访问）" << EACCES;
        QTest::newRow("immutable") << true << "不允许此操作（文件可能被设为不可更改）" << EPERM;
    }
    void protectedEarlierFileIsLeftAsItWas() {
        QFETCH(bool, immutable);
        QFETCH(QString, phrase);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString earlier = dir.filePath("计算书.html");
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier report") == 14);
        }
        const mode_t mode = immutable ? 0644 : 0444;
        QCOMPARE(chmod(local(earlier).constData(), mode), 0);
        if (immutable) {
            if (const int refused = setImmutable(earlier, true))
                QSKIP(qPrintable("cannot mark a file immutable here: " + systemWords(refused)));
        }
        const QString message = saveReport(dir.path(), "计算书.html");
        if (immutable)
            QCOMPARE(setImmutable(earlier, false), 0);
        checkReason(message, earlier, phrase, error);
        QCOMPARE(contentsOf(earlier), QByteArray("earlier report"));
        QCOMPARE(modeOf(earlier), mode);
        QCOMPARE(filesIn(dir.path()), QStringList{"计算书.html"});
    }

    // `a b 中文 "q" x.html`: Qt's dialog would save it as "q" in the folder shown. Refused
    // with a message; no file anywhere, in that folder or the one the program started in.
    void nameWithQuotesIsRefused() {
        QTemporaryDir dir;
        const QStringList startFolder = filesIn(QDir::currentPath());
        const QString message = saveReport(dir.path(), "a b 中文 \"q\" x.html");
        QVERIFY2(message.startsWith("文件名不能含双引号 (\")"), qPrintable(message));
        QVERIFY2(message.contains("a b 中文 \"q\" x.html"), qPrintable(message));
        QCOMPARE(filesIn(dir.path()), QStringList());
        QCOMPARE(filesIn(QDir::currentPath()), startFolder);
    }

    // A new report gets what any new file gets (0666 less the umask); a replaced one keeps
    // the earlier file's permissions; a link is kept and the file it points to replaced.
    void replacementKeepsPermissionsAndLinks() {
        QTemporaryDir dir;
        const mode_t umaskWas = umask(027);
        const QString fresh = dir.filePath("new.html");
        const bool written = !writeFileReplacing(fresh.toStdU16String(), "new");
        umask(umaskWas);
        QVERIFY(written);
        QCOMPARE(modeOf(fresh), mode_t(0640));

        const QString earlier = dir.filePath("earlier.html");
        QVERIFY(QFile(earlier).open(QIODevice::WriteOnly));
        QCOMPARE(chmod(local(earlier).constData(), 0604), 0);
        QVERIFY(QFile::link(earlier, dir.filePath("link.html")));
        QVERIFY(!writeFileReplacing(dir.filePath("link.html").toStdU16String(), "replaced"));
        QCOMPARE(contentsOf(earlier), QByteArray("replaced"));
        QCOMPARE(modeOf(earlier), mode_t(0604));
        QVERIFY(QFileInfo(dir.filePath("link.html")).isSymLink());
        QCOMPARE(filesIn(dir.path()), QStringList({"earlier.html", "link.html", "new.html"}));
    }
};

QTEST_MAIN(SaveTest)
#include "save_test.moc"
