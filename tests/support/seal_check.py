#!/usr/bin/env python3
"""seal_check.py KINFO SETTINGS_FILE...: recomputes each file's seal from the form docs/saves.md gives, with
Python's own hmac, and prints "sealed" when every one holds (an assertion names the first that does not).
The keys after 'fairness' came later and are in the message only while stored."""
import hashlib
import hmac
import json
import sys

KEYS = ["uc", "round", "round_staked", "refill_wait", "stats", "iap_credited", "fairness"]
LATER_KEYS = ["drill", "table", "stats_tables"]

key = open(sys.argv[1]).read().split()[0].encode()
seal_key = hmac.new(key, b"Tablora seal v1", hashlib.sha256).digest()
for path in sys.argv[2:]:
    d = json.load(open(path))
    v1, gen, mac = d["seal"].split()
    m = "tablora seal v1\n" + gen + "\n"
    for k in KEYS + LATER_KEYS:
        v = d.get(k)
        if v is None and k in LATER_KEYS:
            continue
        m += k + "=" + ("-" if v is None else "s%d:%s" % (len(v.encode()), v) if isinstance(v, str) else "i%d" % v) + "\n"
    assert v1 == "v1" and hmac.new(seal_key, m.encode(), hashlib.sha256).hexdigest() == mac, path
print("sealed")
