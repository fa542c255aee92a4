#!/usr/bin/env python3
"""Runs the unit and headless integration tests built with em++ under node (NODERAWFS: the real file
system) and reads their results from GoogleTest's XML (node's stdout capture loses output).
usage: run_node_tests.py TEST_DIR"""
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Tests that cannot hold in the browser build, each with its reason.
EXCLUDED = {
    "Restart.*": "starts the desktop binary as a new process",
    "BinaryRound.*": "starts the desktop binary as a new process",
    "CStringParser.LoadFile": "captures stdout, which node's output does not reach",
    "UserDataTest.AFailedSaveIsReportedAndTheNextSaveWritesTheCredit":
        "holds the folder with flock, a no-op in wasm (the page's Web Lock keeps one writer instead)",
    "CCp949.*AsIconv":
        "the oracle is glibc's iconv; the wasm C library's iconv has no CP949 (the table is the desktop's)",
}

test_dir = pathlib.Path(sys.argv[1]).resolve()
tests = sorted(test_dir.glob("web_*.js"))
if not tests:
    sys.exit(f"run_node_tests: no web_*.js in {test_dir}")
failed = 0
total = 0
for t in tests:
    with tempfile.TemporaryDirectory() as tmp:
        xml = pathlib.Path(tmp) / "out.xml"
        rc = subprocess.run(["node", "--no-experimental-fetch", str(t), f"--gtest_output=xml:{xml}",
                             "--gtest_filter=-" + ":".join(EXCLUDED)], cwd=tmp,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900).returncode
        if not xml.exists():
            print(f"{t.name}: exit {rc}, no results")
            failed += 1
            continue
        root = ET.parse(xml).getroot()
        cases = list(root.iter("testcase"))
        bad = [c for c in cases if c.find("failure") is not None]
        total += len(cases)
        print(f"{t.name}: {len(cases) - len(bad)}/{len(cases)} passed")
        for c in bad:
            failed += 1
            msg = c.find("failure").get("message", "").strip().splitlines()
            print(f"  FAILED {c.get('classname')}.{c.get('name')}: {' | '.join(msg[:4])}")
        if rc != 0 and not bad:
            print(f"  exit {rc} without a failed test")
            failed += 1
print(f"node tests: {total} run, {failed} failed; left out: " +
      "; ".join(f"{k} ({v})" for k, v in EXCLUDED.items()))
sys.exit(1 if failed else 0)
