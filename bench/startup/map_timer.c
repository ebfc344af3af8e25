/*
 * map_timer: starts a command and prints the seconds until the X server maps
 * a top-level window whose name contains a title. It listens for the map
 * itself, so no polling interval or client start-up adds to the time.
 *
 * Usage: map_timer TITLE LINGER COMMAND [ARG...]
 * LINGER: seconds the command runs on after its window showed; it is then
 * sent SIGTERM, as a session's end sends it. Prints "failed" and exits 1
 * when the command ends or 60 s pass without that window.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds_now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Whether the window's name, as the window manager would show it, holds
 * the title. */
static int window_has_title(Display *display, Window window, const char *title)
{
    XTextProperty name;
    int found = 0;
    if (!XGetWMName(display, window, &name))
        return 0;
    if (name.value && name.format == 8) {
        /* The property is not terminated; copy it with its length. */
        char *text = malloc(name.nitems + 1);
        if (text) {
            memcpy(text, name.value, name.nitems);
            text[name.nitems] = '\0';
            found = strstr(text, title) != NULL;
            free(text);
        }
    }
    if (name.value)
        XFree(name.value);
    return found;
}

static int ignore_x_error(Display *display, XErrorEvent *error)
{
    /* A window may be gone before its name is read. */
    (void)display;
    (void)error;
    return 0;
}

static void end_child(pid_t child)
{
    kill(child, SIGTERM);
    while (waitpid(child, NULL, 0) < 0 && errno == EINTR) {
    }
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s TITLE LINGER COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[1];
    const double linger = atof(argv[2]);

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_timer: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    /* Listen before the command starts, so no map is missed. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = seconds_now();
    const pid_t child = fork();
    if (child < 0) {
        perror("map_timer: fork");
        return 2;
    }
    if (child == 0) {
        /* The command's own output stays out of the printed time. */
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(quiet);
        }
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        /* Its error output is gone: the parent sees the exit and says "failed". */
        _exit(127);
    }

    double shown = -1;
    const int fd = ConnectionNumber(display);
    while (shown < 0 && seconds_now() - start < 60) {
        while (shown < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double at = seconds_now();
            if (event.type == MapNotify && !event.xmap.override_redirect
                && window_has_title(display, event.xmap.window, title))
                shown = at - start;
        }
        if (shown >= 0)
            break;
        if (waitpid(child, NULL, WNOHANG) == child) {
            XCloseDisplay(display);
            printf("failed\n");
            return 1;
        }
        struct pollfd wait = {fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
    XCloseDisplay(display);
    if (shown < 0) {
        end_child(child);
        printf("failed\n");
        return 1;
    }
    if (linger > 0) {
        struct timespec rest = {(time_t)linger, (long)((linger - (double)(time_t)linger) * 1e9)};
        while (nanosleep(&rest, &rest) < 0 && errno == EINTR) {
        }
    }
    end_child(child);
    printf("%.6f\n", shown);
    return 0;
}
