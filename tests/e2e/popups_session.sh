#!/bin/sh
# popups_session.sh TABLORA SERVER_PY SHOTS: the popups in the real game, headless on the scripted store,
# against a local HTTPS support server with a test certificate made here: a failed and a good purchase,
# the support form's checks and a send, then a second launch on the same data. Finally checks what the
# server received, with Python's parser. The same popups in the window, with screenshots, are the
# whole-game scenarios (scenarios/*.txt).
set -eu
game=$(realpath "$1")
server=$(realpath "$2")
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$(dirname "$server")/make_test_certs.sh" "$work"
cd "$work"
printf '200\n{"result":"success"}' > reply
python3 "$server" server.pem server.key port requests.jsonl reply &
pid=$!
i=0
while [ ! -f port ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i + 1)); done
port=$(cat port)
net="--support-endpoint 127.0.0.1:$port --ca-file $work/ca.pem"

email='민수@예시.kr'
msg1='Chips & coins = 100% + more?  Two spaces'

cat > headless.txt <<SCRIPT
tick 2
expect active /TermCanvas/term true
click /TermCanvas/term/checkTerm
expect interactable /TermCanvas/term/ok_btn false
click /TermCanvas/term/checkCondition
click /TermCanvas/term/ok_btn
tick 2
expect active /TermCanvas false
wait 1
click top/buy_btn
expect active popups/shop true
purchase fail
click popups/shop/item3/buybtn
tick 2
expect msgbox Shop | Your purchase has been canceled.
expect credit 1000
click popups/msgbox/okbtn
purchase success
click popups/shop/item3/buybtn
tick 2
expect msgbox Shop | Your purchase is complete.\nThank you.
expect credit 41000
click popups/msgbox/okbtn
click popups/shop/closebtn
click top/menu_btn
click popups/setting/supportbtn
click popups/support/send_btn
expect msgbox Support | Please enter a valid email format.
click popups/msgbox/okbtn
type popups/support/InputFieldEmail $email
click popups/support/send_btn
expect msgbox Support | Please enter a question.
click popups/msgbox/okbtn
type popups/support/InputFieldMsg $msg1
expect text popups/support/InputFieldMsg $msg1
click popups/support/send_btn
expect active popups/loading true
wait 3
expect active popups/loading false
expect msgbox Support | We received your inquiry.
expect active popups/support false
SCRIPT
"$game" --headless --store scripted --data-dir "$work/data-headless" $net --script headless.txt

# The next launch on the same data: no terms dialog, the bought credit is there.
printf 'tick 2\nexpect active /TermCanvas false\nexpect credit 41000\n' > again.txt
"$game" --headless --data-dir "$work/data-headless" --script again.txt

python3 - "$work/requests.jsonl" "$email" "$msg1" <<'PY'
import json, sys
log, email, msg1 = sys.argv[1:4]
got = [json.loads(line) for line in open(log, encoding="utf-8")]
want = [[["from", email], ["msg", msg1]]]
assert [g["fields"] for g in got] == want, got
assert all(g["transfer_encoding"] == "chunked" and g["path"] == "/sm" for g in got), got
PY
echo "popups session: all held"
