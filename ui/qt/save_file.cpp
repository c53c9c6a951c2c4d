#include "ui/qt/save_file.h"

#include "ui/qt/message_box.h"
#include "ui/qt/open_file.h"
#include "ui/qt/text.h"
#include "ui/report.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a save failed, for someone who is no programmer: a Chinese phrase for the usual
// causes, then the system's own words (in the user's language where the system has them),
// which a search finds.
std::u16string saveFailedReason(int error) {
    const char16_t* phrase = nullptr;
    switch (error) {
    case ENOSPC:
        phrase = u"磁盘已满";
        break;
    case EDQUOT:
        phrase = u"超出了磁盘配额";
        break;
    case EACCES:
        phrase = u"没有写入权限（拒绝访问）";
        break;
    case EPERM:
        phrase = u"不允许此操作（文件可能被设为不可更改）";
        break;
    case EROFS:
        phrase = u"磁盘是只读的";
        break;
    case ENOENT:
        phrase = u"文件夹不存在";
        break;
    case ENOTDIR:
        phrase = u"路径中有一段不是文件夹";
        break;
    case EISDIR:
        phrase = u"已有同名的文件夹";
        break;
    case ENAMETOOLONG:
        phrase = u"文件名或路径太长";
        break;
    case EINVAL:
        phrase = u"文件名无效";
        break;
    case EIO:
        phrase = u"磁盘读写出错";
        break;
    case EFBIG:
        phrase = u"文件太大";
        break;
    case EBUSY:
    case ETXTBSY:
        phrase = u"文件正被占用";
        break;
    case ELOOP:
        phrase = u"路径中的符号链接太多";
        break;
    case EMFILE:
    case ENFILE:
        phrase = u"打开的文件太多";
        break;
    }
    const std::u16string words = QString::fromLocal8Bit(std::strerror(error)).toStdU16String();
    if (!phrase)
        return words;
    return std::u16string(phrase) + u" (" + words + u")";
}

// The file a path names: a symbolic link is kept and the file it points to replaced, as
// an editor saves. A dangling link is replaced itself.
std::string followed(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* real = realpath(path.c_str(), nullptr);
    std::string target = real ? real : path;
    std::free(real);
    return target;
}

// The temporary file beside the target, opened for writing: created anew (never an
// existing file), with the permissions any new file there gets (0666 less the umask,
// or the folder's default ACL). -1 with errno set when it cannot be made.
int openTemporary(const std::string& folder, std::string& temporary) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.tarnovel-%08x.tmp", static_cast<unsigned>(entropy()));
        temporary = folder + name;
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// 0, or the errno of the step that failed; the target is replaced only if all succeeded.
int replaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = followed(path);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno; // a name too long, a folder not searchable...
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        // The rename needs only the folder's permission: it would replace a file its
        // owner made read-only, or one marked immutable. Root may write anything, so a
        // file nobody may write is refused for root too.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errno;
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return EACCES;
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);
    std::string temporary;
    const int fd = openTemporary(folder, temporary);
    if (fd < 0)
        return errno;
    int error = 0;
    if (exists) {
        // The replacement keeps the earlier file's owner, group and permissions, as far as
        // this user may give them; where not, it is this user's, as any file they make.
        [[maybe_unused]] const bool owned = (old.st_uid == geteuid() && old.st_gid == getegid()) ||
                                            fchown(fd, old.st_uid, old.st_gid) == 0 ||
                                            fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        if (fchmod(fd, old.st_mode & 0777) != 0)
            error = errno;
    }
    for (std::size_t at = 0; at < bytes.size() && !error;) {
        const ssize_t written = write(fd, bytes.data() + at, bytes.size() - at);
        if (written > 0)
            at += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            error = errno;
        else if (written == 0)
            error = EIO;
    }
    // Some file systems (NFS, quotas) report a full disk only here.
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    // The new name on the disk too, so that a crash cannot bring the old file back.
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

} // namespace

std::optional<std::u16string> chooseReportPath(QWidget* parent, std::u16string_view suggestedName,
                                               std::u16string_view folder) {
    const QString start = startingFolder(folder);
    QFileDialog dialog(parent, QStringLiteral("保存计算书"), start,
                       QStringLiteral("网页文件 (*.html)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(qs(suggestedName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = dialog.selectedFiles().value(0);
    // Qt's own dialog reads `a "b" c` as a list of names, the quoted ones, and would save
    // as "b" in the folder shown: only the name as typed tells. A system's dialog gives
    // the name as typed.
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QFileInfo(path).fileName();
    if (typed.contains(u'"') || path.contains(u'"')) {
        showErrorBox(parent, quotedNameMessage(typed.toStdU16String()));
        return std::nullopt;
    }
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path).toStdU16String();
}

std::optional<std::u16string> writeFileReplacing(std::u16string_view path, std::string_view bytes) {
    const std::string target =
        QFile::encodeName(QDir::fromNativeSeparators(qs(path))).toStdString();
    if (const int error = replaceFile(target, bytes))
        return saveFailedReason(error);
    return std::nullopt;
}
