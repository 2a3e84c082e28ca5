// The SDL backend's lock, taken only while a second thread may call in.
// The game calls the backend from its main thread alone except while the
// loader thread runs, so the thousands of calls of a long rail's frame need
// no lock at all; ThreadStart turns the lock on before a thread exists and
// ThreadWait turns it off once no started thread is left.
// Share and Unshare are called by the thread that starts and waits for the
// others, never while it holds the lock.
#pragma once

#include <atomic>
#include <mutex>

class SharedMutex {
public:
    // A further thread may call in from now on: every lock is taken for real.
    void Share() { sharers.fetch_add(1, std::memory_order_acq_rel); }
    // One such thread has ended; with none left, locking costs nothing again.
    void Unshare() { sharers.fetch_sub(1, std::memory_order_acq_rel); }

    // BasicLockable, for std::lock_guard.
    void lock()
    {
        if (Shared()) mutex.lock();
    }
    void unlock()
    {
        if (Shared()) mutex.unlock();
    }
    bool try_lock() { return !Shared() || mutex.try_lock(); }

private:
    bool Shared() const { return sharers.load(std::memory_order_acquire) > 0; }

    std::mutex mutex;
    std::atomic<int> sharers{0};
};
