# Starts a virtual X display (Mesa's software OpenGL) for this script and stops it on exit.
# Source it, then call start_virtual_display; DISPLAY is set afterwards.
start_virtual_display() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp +extension GLX 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'stop_virtual_display' EXIT
    local i
    for i in $(seq 1 100); do
        if [ -s "$fdfile" ]; then
            break
        fi
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            rm -f "$fdfile"
            return 1
        fi
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not report a display" >&2
        rm -f "$fdfile"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile" | tr -d '[:space:]')"
    rm -f "$fdfile"
    export LIBGL_ALWAYS_SOFTWARE=1
    export QT_QPA_PLATFORM=xcb
}

stop_virtual_display() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
