/*
 * ptymodem: a preloaded library for the 32-bit Wine loader that lets serial
 * code run against a pseudo-terminal as if it were a real port.
 *
 * A pseudo-terminal has no modem lines, so the modem-line requests
 * (TIOCMGET, TIOCMSET, TIOCMBIS, TIOCMBIC) and the interrupt counters
 * (TIOCGICOUNT) fail on it. When the real call fails for one of them, this
 * library answers it from a per-descriptor line state instead: DTR and RTS
 * start raised (as on a real port after open), CTS, DSR and DCD read as
 * raised, RING as low, and every counter reads 0.
 *
 * A pseudo-terminal also has no transmitter to drain: tcdrain returns at
 * once, and a purge right after it would drop bytes the reader has not yet
 * taken. On a descriptor whose modem lines were emulated, tcdrain therefore
 * waits PTYMODEM_DRAIN_MS (default 100) milliseconds after the real call,
 * standing in for the time a real port needs to send its queue.
 *
 * Every change of the DTR and RTS lines is appended as one line to the file
 * named by PTYMODEM_LOG (when set):  "<request> fd=<n> dtr=<0|1> rts=<0|1>".
 *
 * A real port takes bytes at its line rate; a pseudo-terminal takes them at
 * once. With PTYMODEM_WRITE_CHUNK=n (n > 0) a write to such a descriptor
 * passes at most n bytes and then waits PTYMODEM_WRITE_US microseconds
 * (default 2000), so that the caller's writes end partly and stay pending as
 * on a slow line. Each write that reaches such a descriptor is appended to
 * PTYMODEM_WRITE_LOG (when set) as "write fd=<n> <hex bytes written>", in the
 * order the Wine process made them: beside the bytes read on the master
 * side, it tells a reordering of the writer from one of the terminal layer.
 *
 * Built without the C library's headers (only the 64-bit ones are on the
 * build machine): the few declarations it needs are written out here.
 */

typedef unsigned long size_t32;

extern void* dlsym(void* handle, const char* name);
extern int* __errno_location(void);
extern char* getenv(const char* name);
extern int open(const char* path, int flags, ...);
extern int write(int fd, const void* buf, size_t32 n);
extern int close(int fd);
extern int usleep(unsigned usec);
extern long strtol(const char* text, char** end, int base);
extern int isatty(int fd);

#define RTLD_NEXT_HANDLE ((void*)-1l)
#define O_WRONLY 01
#define O_CREAT 0100
#define O_APPEND 02000
#define EBADF 9

#define REQ_TIOCMGET 0x5415u
#define REQ_TIOCMBIS 0x5416u
#define REQ_TIOCMBIC 0x5417u
#define REQ_TIOCMSET 0x5418u
#define REQ_TIOCGICOUNT 0x545Du

#define LINE_DTR 0x002
#define LINE_RTS 0x004
#define LINE_CTS 0x020
#define LINE_CAR 0x040
#define LINE_RNG 0x080
#define LINE_DSR 0x100

#define MAX_FDS 4096
#define ICOUNT_BYTES 80 /* struct serial_icounter_struct: 20 ints */

typedef int (*ioctl_fn)(int, unsigned long, void*);
typedef int (*drain_fn)(int);
typedef int (*write_fn)(int, const void*, size_t32);

static write_fn real_write;

/* The C library's write, past this library's own. */
static int plain_write(int fd, const void* buf, size_t32 n) {
    if (!real_write)
        real_write = (write_fn)dlsym(RTLD_NEXT_HANDLE, "write");
    if (!real_write) {
        *__errno_location() = 38; /* ENOSYS */
        return -1;
    }
    return real_write(fd, buf, n);
}

static int line_state[MAX_FDS]; /* output lines DTR|RTS, once emulated */
static unsigned char known[MAX_FDS];

/* Returns the next ioctl of the given name in the search order. */
static ioctl_fn next_ioctl(const char* name) { return (ioctl_fn)dlsym(RTLD_NEXT_HANDLE, name); }

static int is_modem_request(unsigned long req) {
    return req == REQ_TIOCMGET || req == REQ_TIOCMBIS || req == REQ_TIOCMBIC ||
           req == REQ_TIOCMSET || req == REQ_TIOCGICOUNT;
}

static int text_append(char* out, int at, const char* s) {
    while (*s)
        out[at++] = *s++;
    return at;
}

static int number_append(char* out, int at, int v) {
    char digits[12];
    int n = 0;
    if (v < 0) {
        out[at++] = '-';
        v = -v;
    }
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v && n < 11);
    while (n)
        out[at++] = digits[--n];
    return at;
}

/* Appends one record of the output lines of fd to the log file. */
static void log_lines(const char* what, int fd) {
    const char* path = getenv("PTYMODEM_LOG");
    char line[96];
    int n = 0, f;
    if (!path || !*path)
        return;
    n = text_append(line, n, what);
    n = text_append(line, n, " fd=");
    n = number_append(line, n, fd);
    n = text_append(line, n, " dtr=");
    n = number_append(line, n, (line_state[fd] & LINE_DTR) ? 1 : 0);
    n = text_append(line, n, " rts=");
    n = number_append(line, n, (line_state[fd] & LINE_RTS) ? 1 : 0);
    line[n++] = '\n';
    f = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (f >= 0) {
        plain_write(f, line, (size_t32)n);
        close(f);
    }
}

/* Answers a modem-line request from the emulated state; 0 or -1. */
static int emulate(int fd, unsigned long req, void* arg) {
    int* bits = (int*)arg;
    int i;
    if (fd < 0 || fd >= MAX_FDS || !arg)
        return -1;
    if (!known[fd]) {
        known[fd] = 1;
        line_state[fd] = LINE_DTR | LINE_RTS;
    }
    switch (req) {
    case REQ_TIOCMGET:
        *bits = line_state[fd] | LINE_CTS | LINE_DSR | LINE_CAR;
        return 0;
    case REQ_TIOCMBIS:
        line_state[fd] |= *bits & (LINE_DTR | LINE_RTS);
        log_lines("bis", fd);
        return 0;
    case REQ_TIOCMBIC:
        line_state[fd] &= ~(*bits & (LINE_DTR | LINE_RTS));
        log_lines("bic", fd);
        return 0;
    case REQ_TIOCMSET:
        line_state[fd] = *bits & (LINE_DTR | LINE_RTS);
        log_lines("set", fd);
        return 0;
    case REQ_TIOCGICOUNT:
        for (i = 0; i < ICOUNT_BYTES; i++)
            ((unsigned char*)arg)[i] = 0;
        return 0;
    }
    return -1;
}

static int hooked(const char* name, ioctl_fn* cache, int fd, unsigned long req, void* arg) {
    int r;
    if (!*cache)
        *cache = next_ioctl(name);
    if (!*cache) {
        *__errno_location() = 38; /* ENOSYS */
        return -1;
    }
    r = (*cache)(fd, req, arg);
    if (r == -1 && is_modem_request(req) && *__errno_location() != EBADF) {
        if (emulate(fd, req, arg) == 0) {
            *__errno_location() = 0;
            return 0;
        }
    }
    return r;
}

static ioctl_fn real_ioctl;
static ioctl_fn real_ioctl64;

int ioctl(int fd, unsigned long req, void* arg) {
    return hooked("ioctl", &real_ioctl, fd, req, arg);
}

int __ioctl_time64(int fd, unsigned long req, void* arg) {
    return hooked("__ioctl_time64", &real_ioctl64, fd, req, arg);
}

static drain_fn real_tcdrain;

int tcdrain(int fd) {
    const char* ms_text = getenv("PTYMODEM_DRAIN_MS");
    long ms = ms_text && *ms_text ? strtol(ms_text, 0, 10) : 100;
    int r;
    if (!real_tcdrain)
        real_tcdrain = (drain_fn)dlsym(RTLD_NEXT_HANDLE, "tcdrain");
    if (!real_tcdrain) {
        *__errno_location() = 38; /* ENOSYS */
        return -1;
    }
    r = real_tcdrain(fd);
    if (fd >= 0 && fd < MAX_FDS && known[fd] && ms > 0 && ms < 10000)
        usleep((unsigned)ms * 1000u);
    return r;
}

static long env_number(const char* name, long fallback) {
    const char* text = getenv(name);
    return text && *text ? strtol(text, 0, 10) : fallback;
}

/* Appends "write fd=<n> <hex bytes>" to PTYMODEM_WRITE_LOG. */
static void log_write(int fd, const unsigned char* bytes, int n) {
    static const char hex[] = "0123456789abcdef";
    const char* path = getenv("PTYMODEM_WRITE_LOG");
    char line[512];
    int at = 0, i, f;
    if (!path || !*path || n <= 0)
        return;
    at = text_append(line, at, "write fd=");
    at = number_append(line, at, fd);
    for (i = 0; i < n && at < (int)sizeof line - 5; i++) {
        line[at++] = ' ';
        line[at++] = hex[bytes[i] >> 4];
        line[at++] = hex[bytes[i] & 15];
    }
    line[at++] = '\n';
    f = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (f >= 0) {
        plain_write(f, line, (size_t32)at);
        close(f);
    }
}

int write(int fd, const void* buf, size_t32 n) {
    long chunk, us;
    int r;
    /* Only terminals whose modem lines were emulated: the serial port. */
    if (fd < 0 || fd >= MAX_FDS || !known[fd] || !isatty(fd))
        return plain_write(fd, buf, n);
    chunk = env_number("PTYMODEM_WRITE_CHUNK", 0);
    if (chunk > 0 && (long)n > chunk)
        n = (size_t32)chunk;
    r = plain_write(fd, buf, n);
    if (r > 0)
        log_write(fd, (const unsigned char*)buf, r);
    us = env_number("PTYMODEM_WRITE_US", 2000);
    if (chunk > 0 && us > 0 && us < 1000000)
        usleep((unsigned)us);
    return r;
}
