#pragma once
// A pipe nobody writes to, which a reader must refuse rather than wait on: on Linux a FIFO at
// the path given; on Windows, whose pipes live outside the file system, a named pipe under
// \\.\pipe\ whose server end this object holds open while it lives.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

class IdlePipe
{
public:
    IdlePipe(const QString &fifoPath, [[maybe_unused]] int mode)
    {
#ifdef _WIN32
        m_path = QStringLiteral("\\\\.\\pipe\\orvelin-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_server = CreateNamedPipeW(reinterpret_cast<const wchar_t *>(m_path.utf16()), PIPE_ACCESS_OUTBOUND,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        m_made = m_server != INVALID_HANDLE_VALUE;
        Q_UNUSED(fifoPath);
#else
        m_path = fifoPath;
        m_made = ::mkfifo(QFile::encodeName(fifoPath).constData(), mode_t(mode)) == 0;
#endif
    }
    ~IdlePipe()
    {
#ifdef _WIN32
        if (m_made)
            CloseHandle(m_server);
#endif
    }
    IdlePipe(const IdlePipe &) = delete;
    IdlePipe &operator=(const IdlePipe &) = delete;

    bool Made() const { return m_made; }
#ifdef _WIN32
    // Lets a reader that waits on the pipe go: its server end closed, the read fails.
    void Release()
    {
        if (m_made)
            CloseHandle(m_server);
        m_made = false;
    }
#endif
    const QString &Path() const { return m_path; }

    // Whether the pipe is still there, untouched by a writer that refused it: on Linux the FIFO
    // at its path, on Windows its server end free for a client.
    bool StillThere() const
    {
#ifdef _WIN32
        return m_made && WaitNamedPipeW(reinterpret_cast<const wchar_t *>(m_path.utf16()), 1) != 0;
#else
        return QFileInfo(m_path).exists() && !QFileInfo(m_path).isFile();
#endif
    }

private:
    QString m_path;
    bool m_made = false;
#ifdef _WIN32
    HANDLE m_server = INVALID_HANDLE_VALUE;
#endif
};
