// A message window when the process has run out of file descriptors: a waiting connection must
// not wake the event loop again and again, and is served once descriptors are free again.

#include "hostlink/DidactoLink.h"
#include "hostlink/MessageWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

TEST(MessageWindowLimits, OutOfDescriptorsNeitherSpinsNorLosesTheBlock) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    {
        TMessageWindow window(kClientWindowClass, "");
        int received = 0;
        window.SetWindowProc([&](const TCopyDataBlock& b) {
            EXPECT_EQ(b.Identifier, 4711u);
            ++received;
        });

        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path =
            QFile::encodeName(DidactoDirectory() + "/" + QString::number(window.Handle()));
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        TCopyDataBlock block;
        block.Identifier = 4711;
        block.Data = QByteArray(8, '\0');
        const QByteArray wire = EncodeWireBlock(block);
        const auto deliver = [&] {
            const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            EXPECT_GE(peer, 0);
            EXPECT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            EXPECT_EQ(::write(peer, wire.constData(), wire.size()), wire.size());
            return peer;
        };
        // One ordinary delivery first. (It also lets the undefined-behaviour checker of
        // sanitized builds learn the types involved: without free descriptors it cannot inspect
        // memory and would report the first call on each type as invalid.)
        const int warm = deliver();
        QElapsedTimer warmClock;
        warmClock.start();
        while (received == 0 && warmClock.elapsed() < 5000) QTest::qWait(20);
        ASSERT_EQ(received, 1);
        ::close(warm);
        received = 0;

        // A peer whose block waits in the listening socket's backlog.
        const int peer = deliver();

        // Use up every descriptor.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit low = old;
        if (low.rlim_cur > 512) low.rlim_cur = 512;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<int> filler;
        for (int fd; (fd = ::dup(peer)) >= 0;) filler.push_back(fd);
        ASSERT_EQ(errno, EMFILE);

        const double before = CpuSeconds();
        QTest::qWait(1000);
        const double used = CpuSeconds() - before;
        EXPECT_LT(used, 0.15) << "the event loop kept waking up for the waiting connection";
        EXPECT_EQ(received, 0);

        for (int fd : filler) ::close(fd);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);

        // With descriptors back, the block is delivered and completed.
        QElapsedTimer clock;
        clock.start();
        while (received == 0 && clock.elapsed() < 5000) QTest::qWait(20);
        EXPECT_EQ(received, 1);
        pollfd p{peer, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
        char done = 0;
        EXPECT_EQ(::read(peer, &done, 1), 1);
        EXPECT_EQ(done, 1);
        ::close(peer);
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}
