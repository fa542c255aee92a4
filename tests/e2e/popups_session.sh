#!/bin/sh
# popups_session.sh TABLORA SERVER_PY SHOTS: the popups in the real game, against a local HTTPS support
# server with a test certificate made here. First headless on the scripted store (a failed and a good
# purchase, the support form's checks and a send), then in the window on the desktop store (terms, its
# confirmation sheet, the credit counting up, settings, a Korean support message, the quit question),
# with screenshots of every popup in SHOTS. Finally checks what the server received, with Python's parser.
set -eu
mkdir -p "$3"
game=$(realpath "$1")
server=$(realpath "$2")
shots=$(realpath "$3")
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

cd "$work"
ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
openssl req -x509 $ec -keyout ca.key -out ca.pem -days 2 -subj /CN=TabloraTestCA \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>/dev/null
openssl req $ec -keyout server.key -out server.csr -subj /CN=127.0.0.1 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 \
    -extfile server.ext 2>/dev/null
printf '200\n{"result":"success"}' > reply
python3 "$server" server.pem server.key port requests.jsonl reply &
pid=$!
i=0
while [ ! -f port ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i + 1)); done
port=$(cat port)
net="--support-endpoint 127.0.0.1:$port --ca-file $work/ca.pem"

email='민수@예시.kr'
msg1='Chips & coins = 100% + more?  Two spaces'
msg2='칩을 샀는데 보이지 않아요. Привет, ça va?'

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

cat > window.txt <<SCRIPT
wait 0.5
screenshot $shots/popups_terms.png
click /TermCanvas/term/checkTerm
click /TermCanvas/term/checkCondition
wait 0.2
screenshot $shots/popups_terms_ticked.png
click /TermCanvas/term/ok_btn
wait 1.5
click top/buy_btn
wait 0.3
screenshot $shots/popups_shop.png
click popups/shop/item2/buybtn
wait 0.3
screenshot $shots/popups_store_sheet.png
click /StoreSheet/buy
wait 0.3
expect msgbox Shop | Your purchase is complete.\nThank you.
expect credit 7000
screenshot $shots/popups_shop_bought.png
wait 1
expect text top/coin/Text 7,000
click popups/msgbox/okbtn
click popups/shop/closebtn
click top/menu_btn
wait 0.2
screenshot $shots/popups_settings.png
click popups/setting/sndon
wait 0.2
screenshot $shots/popups_settings_off.png
click popups/setting/sndoff
click popups/setting/supportbtn
type popups/support/InputFieldEmail $email
type popups/support/InputFieldMsg $msg2
wait 0.2
screenshot $shots/popups_support.png
click popups/support/send_btn
wait 3
expect msgbox Support | We received your inquiry.
screenshot $shots/popups_support_sent.png
click popups/msgbox/okbtn
key back
wait 0.2
expect msgbox Tablora | Do you want to quit?
screenshot $shots/popups_quit.png
click popups/msgbox/nobtn
wait 0.2
expect active popups/msgbox false
SCRIPT
"$game" --data-dir "$work/data-window" $net --script window.txt

python3 - "$work/requests.jsonl" "$email" "$msg1" "$msg2" <<'PY'
import json, sys
log, email, msg1, msg2 = sys.argv[1:5]
got = [json.loads(line) for line in open(log, encoding="utf-8")]
want = [[["from", email], ["msg", msg1]], [["from", email], ["msg", msg2]]]
assert [g["fields"] for g in got] == want, got
assert all(g["transfer_encoding"] == "chunked" and g["path"] == "/sm" for g in got), got
PY
echo "popups session: all held"
