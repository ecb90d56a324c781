# The routes module's PostgreSQL server for the simulated bridge. Source this file, then call
# routes_db_start FOLDER: when no server answers at ECS_ROUTES_DB_HOST:ECS_ROUTES_DB_PORT
# (default 127.0.0.1:5432) it starts a private one with its data in FOLDER, listening on
# 127.0.0.1 only, makes the database ECS_ROUTES_DB_NAME (default routes_db) and stops that server
# when the calling script ends. As root the server runs as Debian's "postgres" user, which owns
# FOLDER. A server that already answers is used as it is.

routes_db_stop() {
    if [ -n "${ROUTES_DB_STARTED:-}" ]; then
        "${ROUTES_DB_AS[@]}" "$ROUTES_DB_BIN/pg_ctl" -D "$ROUTES_DB_STARTED" -m fast -w stop >/dev/null || true
        ROUTES_DB_STARTED=""
    fi
}

routes_db_start() {
    local folder="$1"
    ROUTES_DB_BIN="${ECS_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}"
    export ECS_ROUTES_DB_HOST="${ECS_ROUTES_DB_HOST:-127.0.0.1}"
    export ECS_ROUTES_DB_PORT="${ECS_ROUTES_DB_PORT:-5432}"
    export ECS_ROUTES_DB_USER="${ECS_ROUTES_DB_USER:-ecs}"
    export ECS_ROUTES_DB_NAME="${ECS_ROUTES_DB_NAME:-routes_db}"
    if [ -z "$ROUTES_DB_BIN" ] || [ ! -x "$ROUTES_DB_BIN/postgres" ]; then
        echo "routes database: no PostgreSQL server binaries; the bridge runs without stored routes" >&2
        return 0
    fi
    local address=(-h "$ECS_ROUTES_DB_HOST" -p "$ECS_ROUTES_DB_PORT" -U "$ECS_ROUTES_DB_USER")
    if "$ROUTES_DB_BIN/pg_isready" -q -h "$ECS_ROUTES_DB_HOST" -p "$ECS_ROUTES_DB_PORT"; then
        if ! "$ROUTES_DB_BIN/psql" "${address[@]}" -d "$ECS_ROUTES_DB_NAME" -w -qtAc 'SELECT 1' >/dev/null 2>&1; then
            echo "routes database: the server at $ECS_ROUTES_DB_HOST:$ECS_ROUTES_DB_PORT does not let" \
                 "$ECS_ROUTES_DB_USER into $ECS_ROUTES_DB_NAME; the bridge runs without stored routes" \
                 "(set ECS_ROUTES_DB_PORT to a free port for a private server)" >&2
        fi
        return 0
    fi
    if [ "$ECS_ROUTES_DB_HOST" != "127.0.0.1" ]; then
        echo "routes database: $ECS_ROUTES_DB_HOST:$ECS_ROUTES_DB_PORT does not answer" >&2
        return 0
    fi
    ROUTES_DB_AS=()
    mkdir -p "$folder"
    if [ "$(id -u)" = 0 ]; then
        chown postgres:postgres "$folder"
        ROUTES_DB_AS=(setpriv --reuid=postgres --regid=postgres --init-groups --)
    fi
    if [ ! -f "$folder/data/PG_VERSION" ]; then
        # Trust on a loopback-only server of the simulated bridge; no password lives anywhere.
        "${ROUTES_DB_AS[@]}" "$ROUTES_DB_BIN/initdb" -D "$folder/data" -U "$ECS_ROUTES_DB_USER" -A trust \
            -E UTF8 --no-locale --no-instructions >"$folder/initdb.log"
    fi
    "${ROUTES_DB_AS[@]}" "$ROUTES_DB_BIN/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -s \
        -o "-p $ECS_ROUTES_DB_PORT -c listen_addresses=127.0.0.1 -c unix_socket_directories=$folder" start
    ROUTES_DB_STARTED="$folder/data"
    trap routes_db_stop EXIT
    if ! "$ROUTES_DB_BIN/psql" "${address[@]}" -d "$ECS_ROUTES_DB_NAME" -qtAc 'SELECT 1' >/dev/null 2>&1; then
        "$ROUTES_DB_BIN/createdb" "${address[@]}" "$ECS_ROUTES_DB_NAME"
    fi
}
