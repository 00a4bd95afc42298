#!/usr/bin/env bash
# serve.sh LIBRARY_DIRECTORY STORE_DIRECTORY PORT
#
# Runs httpd on examples/web/httpd.conf until it is interrupted. The user "editor" may POST, with
# the password in $ORLAX_PASSWORD or else one that is made up for this run.
set -euo pipefail
examples=$(cd "$(dirname "$0")/../examples" && pwd)
ORLAX_LIB=$(cd "$1" && pwd) ORLAX_PORT=$3

# Under root the workers run as www-data, who may have no way into the checkout. So the site is a
# copy, and the store is reached through the working directory.
mkdir -p "$2"
((EUID != 0)) || chown -R www-data "$2"
cd "$2"
store=$PWD/rivers.db ORLAX_STORE=rivers.db
ORLAX_SITE=$(mktemp -d)
export ORLAX_LIB ORLAX_PORT ORLAX_SITE ORLAX_STORE

server= log=
finish() {
  trap '' INT TERM HUP
  if [[ $server ]] && kill "$server" 2>/dev/null; then wait "$server" || true; fi
  [[ -z $log ]] || wait "$log" || true
  rm -rf "$ORLAX_SITE"
}
trap finish EXIT
trap 'exit 0' INT TERM HUP

password=${ORLAX_PASSWORD:-$(openssl rand -hex 8)}
[[ ${ORLAX_PASSWORD:-} ]] && shown='"$ORLAX_PASSWORD"' || shown=$password
unset ORLAX_PASSWORD
cp -r "$examples"/web/* "$examples"/rivers.* "$ORLAX_SITE"
echo "editor:$(openssl passwd -6 -stdin <<<"$password")" >"$ORLAX_SITE/passwords"
touch "$ORLAX_SITE/error.log"
if ((EUID == 0)); then chgrp -R www-data "$ORLAX_SITE" && chmod -R g=rX "$ORLAX_SITE"; fi

# In a session of its own, because httpd takes a resized terminal for the order to stop.
setsid /usr/sbin/apache2 -f "$ORLAX_SITE/httpd.conf" -D FOREGROUND &
server=$!
setsid tail --pid="$server" -s 0.1 -n +1 -f "$ORLAX_SITE/error.log" >&2 &
log=$!
until [[ -e $ORLAX_SITE/httpd.pid ]]; do
  kill -0 "$server" 2>/dev/null || exit 1
  sleep 0.05
done

url=http://127.0.0.1:$ORLAX_PORT
cat <<END

Serving $store. Try these; Ctrl-C stops the server.

  $url/                       a Lua page
  $url/feeds.lua?river=Blies  a Lua script
  $url/store?graphs           the graphs
  $url/store?rules            the rule sets

  curl -G $url/store --data-urlencode 'query=SELECT * { ?s ?p ?o } LIMIT 3'
  curl -u editor:$shown '$url/store?update' --data-urlencode 'sparql=INSERT DATA { <a> <b> 1 }'

END
wait "$server"
