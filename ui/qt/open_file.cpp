/*
 * Serves the open side of reports: startingFolder picks where a file dialog opens (the save dialog
 * uses it too), chooseReportToOpen asks for an .html or .htm report, and readWholeFile reads a
 * chosen path into memory with POSIX calls. Each returns nothing, or the reason from strerror,
 * instead of throwing.
 */
#include "ui/qt/open_file.h"

#include "ui/qt/text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

QString startingFolder(std::u16string_view folder) {
    QString start = qs(folder);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty or missing too; the home folder is the last resort.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    return start;
}

std::optional<std::u16string> chooseReportToOpen(QWidget* parent, std::u16string_view folder) {
    const QString start = startingFolder(folder);
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("打开计算书"), start,
                                                      QStringLiteral("网页文件 (*.html *.htm)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path).toStdU16String();
}

// POSIX calls, so that a failure is the system's own reason (errno), not a toolkit's words.
FileContents readWholeFile(std::u16string_view path) {
    const QByteArray name = QFile::encodeName(QDir::fromNativeSeparators(qs(path)));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const auto failed = [](int error) {
        return FileContents{std::nullopt,
                            QString::fromLocal8Bit(std::strerror(error)).toStdU16String()};
    };
    if (fd < 0)
        return failed(errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is kept before close, which could overwrite it.
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        // A read of zero bytes is end of file.
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {std::move(bytes), {}};
}
