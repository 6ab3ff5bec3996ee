"""What the tests' HTTP servers on 127.0.0.1 share: starting one detached in the background,
waiting until it listens, serving in the foreground as long as the run that wants it, and
stopping it.

    import loopback_server
    loopback_server.main(__file__, 18765, "http.pid", add_options, serve, serve_args)

main reads the command line every server takes: "start", "stop" or "serve", --port, --pidfile,
--run and --lifetime, and the server's own options that add_options(parser) adds. "serve" calls
serve(args), which serves in the foreground (loopback_server.serve(args.port, Handler, args));
"start" runs the calling script again with "serve --port P <serve_args(args)> --run R
--lifetime L", detached; "stop" ends the server the pid file names.

A server's life is bounded by the run it serves, not by a guess at how long that run takes:
it ends as soon as the process --run names ends (by default whoever ran the command: ctest for
a test fixture, the run script for the demo station), and after --lifetime seconds at the
latest (by default a little more than the 90 minutes CI gives a whole run), should that
process live on, hung.
"""
import argparse
import http.server
import os
import select
import signal
import socket
import subprocess
import sys
import threading
import time


def listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), 0.2).close()
        return True
    except OSError:
        return False


# CI ends a whole run after 90 minutes: a server still up a little after that serves nobody.
LIFETIME = 95 * 60


def run_ended(run):
    """A handle that becomes readable when the process `run` ends; None when it is gone."""
    try:
        return os.pidfd_open(run)
    except ProcessLookupError:
        return None


def end_with(ended, lifetime):
    """Ends this process when the run ends, or after `lifetime` seconds at the latest."""
    select.select([ended], [], [], lifetime)
    os._exit(0)


def serve(port, handler, args):
    # Watched before the port is taken: while "start" waits for the port, its parent (the run)
    # is alive, so the number names that run and no process that came after it.
    ended = run_ended(args.run)
    if ended is None:
        sys.exit(f"the run {args.run} this server was to serve has ended")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    threading.Thread(target=end_with, args=(ended, args.lifetime), daemon=True).start()
    server.serve_forever()


def start(script, port, serve_args, args):
    """Returns once the server listens; exits with a message when it cannot."""
    if listening(port):
        sys.exit(f"port {port} is already in use (a stale server?)")
    command = [sys.executable, script, "serve", "--port", str(port), *serve_args,
               "--run", str(args.run), "--lifetime", str(args.lifetime)]
    # Fully detached: ctest waits for every process that holds its output pipe.
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    with open(args.pidfile, "w") as f:
        f.write(str(proc.pid))
    # Until it listens or ends: however slow the machine, it does one or the other.
    while proc.poll() is None:
        if listening(port):
            return
        time.sleep(0.05)
    sys.exit("the server did not come up")


def stop(pidfile):
    try:
        with open(pidfile) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    if os.path.exists(pidfile):
        os.remove(pidfile)


def main(script, port, pidfile, add_options, serve_command, serve_args):
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["start", "stop", "serve"])
    parser.add_argument("--port", type=int, default=port)
    add_options(parser)
    parser.add_argument("--pidfile", default=pidfile)
    parser.add_argument("--run", type=int, default=os.getppid(),
                        help="the process whose end ends the server (default: this command's parent)")
    parser.add_argument("--lifetime", type=float, default=LIFETIME,
                        help="the seconds after which the server ends, whatever the run does")
    args = parser.parse_args()
    if args.command == "start":
        start(script, args.port, serve_args(args), args)
    elif args.command == "stop":
        stop(args.pidfile)
    else:
        serve_command(args)
