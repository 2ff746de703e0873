#!/usr/bin/env python3
"""Summarises headless balance runs as a markdown table.

Arguments: LEVEL=REPORT:FAILED:EXPECTED per level, where REPORT holds the runner's JSON lines (one
per match), FAILED the seeds whose run exited non-zero (one per line) and EXPECTED the number of
matches asked for. Exits 1 when any match did not end."""
import json
import statistics
import sys
from collections import Counter


def summarise(level, report, failed, expected):
    rows = []
    with open(report) as f:
        for n, raw in enumerate(f, 1):
            raw = raw.strip()
            if raw:
                try:
                    rows.append(json.loads(raw))
                except json.JSONDecodeError as e:
                    raise SystemExit(f"{report}:{n}: not a JSON line: {e}")
    with open(failed) as f:
        failures = sum(1 for line in f if line.strip())
    seconds = [r["gameSeconds"] for r in rows]
    full = [r["gameSeconds"] for r in rows if r["rank"] <= 2]
    ranks = Counter(r["rank"] for r in rows)
    parts = sorted({r["participants"] for r in rows})
    levels = sorted({r["level"] for r in rows})
    ended = len(rows) == expected and failures == 0
    return {
        "level": level,
        "played": levels,
        "matches": len(rows),
        "participants": parts,
        "median": statistics.median(seconds) if seconds else float("nan"),
        # Ranks 1 and 2 are there at the last knock-out: their time is the whole match's. From
        # rank 3 down the runner skips the rest of the fight once the player is out.
        "full": statistics.median(full) if full else float("nan"),
        "shortest": min(seconds) if seconds else float("nan"),
        "longest": max(seconds) if seconds else float("nan"),
        "in_range": sum(1 for s in seconds if 40.0 <= s <= 120.0),
        "ranks": ranks,
        "wins": ranks.get(1, 0),
        "kills": statistics.mean(r["kills"] for r in rows) if rows else float("nan"),
        "ended": f"{len(rows)}/{expected}" + ("" if failures == 0 else f" ({failures} failed)"),
        "ok": ended,
    }


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    results = []
    for arg in argv:
        level, _, rest = arg.partition("=")
        report, failed, expected = rest.split(":")
        results.append(summarise(level, report, failed, int(expected)))
    print("| level | matches | gyros | median s | median s, whole match | shortest s | longest s | 40-120 s | win % | ranks (1st, 2nd, ...) | mean kills | ended |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in results:
        n = max(r["matches"], 1)
        top = max(r["ranks"], default=0)
        ranks = ", ".join(str(r["ranks"].get(k, 0)) for k in range(1, top + 1))
        gyros = "/".join(str(p) for p in r["participants"])
        print(f"| {r['level']} | {r['matches']} | {gyros} | {r['median']:.1f} | {r['full']:.1f} | {r['shortest']:.1f} | "
              f"{r['longest']:.1f} | {r['in_range']} | {100.0 * r['wins'] / n:.0f} | {ranks} | "
              f"{r['kills']:.2f} | {r['ended']} |")
    return 0 if all(r["ok"] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
