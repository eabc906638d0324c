/*
 * kestrel-child-guard FD PROGRAM [ARGUMENT...]
 *
 * Runs PROGRAM for Kestrel so that it cannot outlive Kestrel. Kestrel starts
 * this guard as the leader of a process group of its own, with FD one end of
 * a socket whose other end only Kestrel holds. The guard starts PROGRAM in
 * its group and tells Kestrel through FD whether it could (four bytes: 0 or
 * the system's error number). When the socket closes (Kestrel ended, even by
 * kill -9) or PROGRAM ends, the guard ends every process PROGRAM left: the
 * group, and, since the guard adopts the orphans of its descendants, those
 * that left the group with a session of their own. It then ends as PROGRAM
 * did: with its exit code, or by its signal.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

/* To the socket without SIGPIPE, should Kestrel be gone already: the guard
 * must live on to end what it started. */
static int SendAll(int fd, const void* data, size_t size)
{
    const char* bytes = data;
    while (size > 0) {
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        bytes += n;
        size -= (size_t)n;
    }
    return 0;
}

static int WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = data;
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        bytes += n;
        size -= (size_t)n;
    }
    return 0;
}

/* Ends every process this guard adopted or started until none is left:
 * ending one makes its own children ours, which the next round ends. */
static void EndDescendants(void)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/children", (int)getpid());
    for (int round = 0; round < 1000; ++round) {
        pid_t ended[256];
        int count = 0;
        FILE* children = fopen(path, "re");
        if (children) {
            long pid;
            while (count < 256 && fscanf(children, "%ld", &pid) == 1) {
                kill((pid_t)pid, SIGKILL);
                ended[count++] = (pid_t)pid;
            }
            fclose(children);
        }
        for (int i = 0; i < count; ++i)
            while (waitpid(ended[i], NULL, 0) < 0 && errno == EINTR)
                ;
        while (waitpid(-1, NULL, WNOHANG) > 0)
            ;
        if (count == 0)
            return;
    }
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 125;
    const int link = atoi(argv[1]);
    /* Orphans of our descendants come to us, not to init: a grandchild that
     * starts a session of its own is still reached. */
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0)
        return 125;
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        SendAll(link, &error, sizeof error);
        return 125;
    }
    if (child == 0) {
        close(started[0]);
        close(link);
        execv(argv[2], argv + 2);
        const int error = errno;
        WriteAll(started[1], &error, sizeof error);
        _exit(127);
    }
    close(started[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(started[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(started[0]);
    if (got != (ssize_t)sizeof error)
        error = 0;
    SendAll(link, &error, sizeof error);
    if (error != 0) {
        waitpid(child, NULL, 0);
        return 127;
    }

    int end = (int)syscall(SYS_pidfd_open, child, 0);
    int status = 0;
    int ended = 0;
    while (!ended) {
        struct pollfd watched[2] = {{link, POLLIN | POLLRDHUP, 0}, {end, POLLIN, 0}};
        /* Without a process descriptor the child's end is polled for. */
        const int ready = poll(watched, end >= 0 ? 2 : 1, end >= 0 ? -1 : 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && watched[0].revents) {
            char byte;
            if (read(link, &byte, 1) <= 0) {
                /* Kestrel is gone: so is everything it started. Should the
                 * system not list our children, the group at least ends,
                 * and the guard with it. */
                EndDescendants();
                kill(-getpgrp(), SIGKILL);
                return 125;
            }
        }
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    EndDescendants();
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        prctl(PR_SET_DUMPABLE, 0);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
