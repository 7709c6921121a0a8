/* Drops a file on an X window the way a file manager does, through the
 * drag-and-drop protocol (XDND): enter, position, drop, then the file's URI
 * handed over as the XdndSelection when the window asks for it.
 *   xdnd_drop WINDOW FILE     (WINDOW: an X window id, decimal or 0x hex)
 * Exit status 0 once the window says it is finished with the drop. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

/* Each step of the exchange leaves through Send as a client message, and the answers come back
   through one event loop in main. The loop moves on by what arrives: an accepting status triggers
   the drop, a request for the selection is answered with the URI built at the start, and the
   finished message ends the program with success. The URI and the selection's owner window must be
   ready before the first message goes out. Now gives the time in seconds, fractions included, for
   the loop's ten-second limit. */
static double Now(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec + tv.tv_usec / 1e6;
}

static void Send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    /* With an empty event mask the X server hands the event to the client that created the window,
       whatever events that client selected. */
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

/* "file://" and the path, characters outside the unreserved set escaped. */
static void FileUri(const char* path, char* out, size_t size) {
    static const char* hex = "0123456789ABCDEF";
    size_t n = 0;
    n += (size_t)snprintf(out, size, "file://");
    for (const unsigned char* p = (const unsigned char*)path; *p && n + 4 < size; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || strchr("/-._~", *p)) {
            out[n++] = (char)*p;
        } else {
            out[n++] = '%';
            out[n++] = hex[*p >> 4];
            out[n++] = hex[*p & 15];
        }
    }
    snprintf(out + n, size - n, "\r\n");
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xdnd_drop WINDOW FILE\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    const Window target = (Window)strtoul(argv[1], NULL, 0);
    char uri[8192];
    FileUri(argv[2], uri, sizeof uri);
    Atom aware = XInternAtom(d, "XdndAware", False), enter = XInternAtom(d, "XdndEnter", False),
         position = XInternAtom(d, "XdndPosition", False), status = XInternAtom(d, "XdndStatus", False),
         drop = XInternAtom(d, "XdndDrop", False), finished = XInternAtom(d, "XdndFinished", False),
         selection = XInternAtom(d, "XdndSelection", False), copy = XInternAtom(d, "XdndActionCopy", False),
         uriList = XInternAtom(d, "text/uri-list", False);

    /* The window must say it takes drops, and which protocol version. */
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, target, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        count == 0) {
        fprintf(stderr, "xdnd_drop: the window takes no drops (no XdndAware)\n");
        return 1;
    }
    /* Xlib returns 32-bit property items as C longs, so the value is read at that width. The
       version announced later is the lower of the window's and 5. */
    long version = *(Atom*)data;
    XFree(data);
    if (version > 5) version = 5;

    /* This window is never mapped. It names the sender in each message, owns the selection, and
       receives the status, the finished message and the selection requests. */
    Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, selection, source, CurrentTime);
    XWindowAttributes wa;
    XGetWindowAttributes(d, target, &wa);
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), wa.width / 2, wa.height / 2, &rx, &ry, &child);

    /* The version sits in the top byte, so 5 becomes 0x05000000. The lowest bit stays clear: the
       types offered fit in the message's own three slots. */
    Send(d, target, enter, (long)source, version << 24, (long)uriList, 0, 0);
    /* The point is in root coordinates, x in the upper 16 bits and y in the lower: 700,400 becomes
       700 * 65536 + 400. */
    Send(d, target, position, (long)source, 0, ((long)rx << 16) | ry, CurrentTime, (long)copy);
    int accepted = 0, dropped = 0;
    const double deadline = Now() + 10;
    while (Now() < deadline) {
        /* XNextEvent blocks on an empty queue, which would keep the deadline from being checked. */
        if (!XPending(d)) {
            usleep(10000);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        /* Once the drop is sent, further status messages are ignored, so it goes out once. */
        if (e.type == ClientMessage && e.xclient.message_type == status && !dropped) {
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!accepted) {
                fprintf(stderr, "xdnd_drop: the window refuses the drop\n");
                return 1;
            }
            Send(d, target, drop, (long)source, 0, CurrentTime, 0, 0);
            dropped = 1;
        } else if (e.type == SelectionRequest) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            XEvent reply;
            memset(&reply, 0, sizeof reply);
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r->requestor;
            reply.xselection.selection = r->selection;
            reply.xselection.target = r->target;
            reply.xselection.time = r->time;
            /* None tells the requestor that the conversion failed. It stays so for any type but
               the URI list. */
            reply.xselection.property = None;
            if (r->target == uriList && r->property != None) {
                /* The data is stored before the notify is sent, as the requestor reads the
                   property when the notify arrives. */
                XChangeProperty(d, r->requestor, r->property, uriList, 8, PropModeReplace, (unsigned char*)uri,
                                (int)strlen(uri));
                reply.xselection.property = r->property;
            }
            XSendEvent(d, r->requestor, False, NoEventMask, &reply);
            XFlush(d);
        } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    fprintf(stderr, "xdnd_drop: no answer from the window (%s)\n", accepted ? "dropped" : "no status");
    return 1;
}
