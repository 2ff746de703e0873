#!/usr/bin/env python3
"""Summarises a scripts/balance run: the battle figures with their goals, then one row per level.

Arguments: RUNS DB. RUNS holds one report per match (NAME.json, the runner's JSON line) and
NAME.failed for each run that exited non-zero; the name tells the kind: level-L-i,
family-KILO-i or duel-GIGA-KILO-i. DB is the data folder with gyro_details.json (prices).
Exits 1 when any match did not end."""
import glob
import json
import os
import statistics
import sys
from collections import defaultdict

BANDS = [((1, 5), (55, 75)), ((6, 15), (35, 55)), ((16, 30), (20, 40))]


def load(runs):
    rows = defaultdict(list)   # kind key -> reports
    failed = []
    for path in sorted(glob.glob(os.path.join(runs, "*.json"))):
        name = os.path.basename(path)[:-5]
        with open(path) as f:
            text = f.read().strip()
        if not text:
            continue
        try:
            rows[key_of(name)].append(json.loads(text))
        except json.JSONDecodeError as e:
            raise SystemExit(f"{path}: not a JSON line: {e}")
    for path in glob.glob(os.path.join(runs, "*.failed")):
        failed.append(os.path.basename(path)[:-7])
    return rows, failed


def key_of(name):
    parts = name.split("-")
    if parts[0] == "level":
        return ("level", int(parts[1]))
    if parts[0] == "family":
        return ("family", parts[1])
    return ("duel", parts[1], parts[2])


def win_rate(reports):
    return 100.0 * sum(1 for r in reports if r["rank"] == 1) / len(reports) if reports else float("nan")


def spearman(xs, ys):
    def ranks(v):
        order = sorted(range(len(v)), key=lambda i: v[i])
        r = [0.0] * len(v)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and v[order[j + 1]] == v[order[i]]:
                j += 1
            for k in range(i, j + 1):
                r[order[k]] = (i + j) / 2.0 + 1
            i = j + 1
        return r
    rx, ry = ranks(xs), ranks(ys)
    mx, my = statistics.mean(rx), statistics.mean(ry)
    num = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    den = (sum((a - mx) ** 2 for a in rx) * sum((b - my) ** 2 for b in ry)) ** 0.5
    return num / den if den else float("nan")


def fmt(v, pattern=".1f"):
    return "n/a" if v is None or v != v else format(v, pattern)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs, db = argv
    rows, failed = load(runs)
    prices = {r["id"]: r["p"] for r in json.load(open(os.path.join(db, "gyro_details.json")))["c"]}
    levels = {k[1]: v for k, v in rows.items() if k[0] == "level"}
    families = {k[1]: v for k, v in rows.items() if k[0] == "family"}
    duels = {(k[1], k[2]): v for k, v in rows.items() if k[0] == "duel"}
    figures = []  # (figure, goal, measured, ok or None)

    if levels:
        plain = [r for L, rs in levels.items() if L % 5 != 0 for r in rs]
        gaps = [g for r in plain for g in r.get("clashGaps", [])]
        spins = [s for r in plain for s in r.get("clashSpins", [])]
        gap = statistics.median(gaps) if gaps else float("nan")
        spin = statistics.mean(spins) if spins else float("nan")
        full = 100.0 * sum(1 for s in spins if s >= 0.999) / len(spins) if spins else float("nan")
        figures.append(("median time between clashes, non-boss gyro", ">= 2.0 s", f"{fmt(gap, '.2f')} s", gap >= 2.0))
        figures.append(("mean spin power at a clash (non-boss)", ">= 0.35", fmt(spin, ".2f"), spin >= 0.35))
        figures.append(("clashes with the hitter at full spin", ">= 15 %", f"{fmt(full)} %", full >= 15.0))
        for (lo, hi), (glo, ghi) in BANDS:
            band = [r for L, rs in levels.items() if lo <= L <= hi for r in rs]
            if band:
                wr = win_rate(band)
                figures.append((f"autopilot win rate, levels {lo}-{hi}", f"{glo}-{ghi} %", f"{fmt(wr)} %",
                                glo <= wr <= ghi))
        boss = []
        for L in sorted(levels):
            if L % 5 or not (L - 1 in levels or L + 1 in levels):
                continue
            near = [win_rate(levels[n]) for n in (L - 1, L + 1) if n in levels]
            boss.append((L, min(near) - win_rate(levels[L])))
        if boss:
            worst = min(d for _, d in boss)
            detail = ", ".join(f"{L}: {d:+.0f}" for L, d in boss)
            figures.append(("boss level below both neighbours (points)", ">= 10", f"{worst:.0f} ({detail})", worst >= 10))
        whole = [r["gameSeconds"] for rs in levels.values() for r in rs if r["rank"] <= 2]
        if whole:
            med, top = statistics.median(whole), max(whole)
            figures.append(("match length, ranks 1-2: median / longest", "50-90 s / <= 120 s",
                            f"{med:.0f} s / {top:.0f} s", 50 <= med <= 90 and top <= 120))

    if duels:
        per = {}
        for (gid, kid), rs in duels.items():
            giga_wins = sum(1 for r in rs if (r["rank"] == 1) == (r["gyro"] == gid))
            per[gid] = 100.0 * giga_wins / len(rs)
        worst = min(per.values())
        figures.append(("Giga beats its own Kilo form, one on one (worst family)", ">= 60 %",
                        f"{worst:.0f} % (mean {statistics.mean(per.values()):.0f} %)", worst >= 60))

    if len(families) >= 2:
        ids = sorted(families, key=lambda k: prices.get(k, 0))
        wr = [win_rate(families[k]) for k in ids]
        rho = spearman([prices.get(k, 0) for k in ids], wr)
        mean = statistics.mean(wr)
        ratio = max(wr) / mean if mean else float("nan")
        figures.append(("families: rank correlation of price and win rate", ">= 0.7", fmt(rho, ".2f"), rho >= 0.7))
        figures.append(("families: best win rate / mean win rate", "<= 1.6", fmt(ratio, ".2f"), ratio <= 1.6))

    print("| figure | goal | measured | met |")
    print("|---|---|---|---|")
    for name, goal, value, ok in figures:
        print(f"| {name} | {goal} | {value} | {'yes' if ok else 'NO'} |")

    if levels:
        print()
        print("| level | matches | gyros | win % | median s, ranks 1-2 | longest s | median gap s | mean spin | full spin % | mean kills |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for L in sorted(levels):
            rs = levels[L]
            whole = [r["gameSeconds"] for r in rs if r["rank"] <= 2]
            gaps = [g for r in rs for g in r.get("clashGaps", [])]
            spins = [s for r in rs for s in r.get("clashSpins", [])]
            parts = "/".join(str(p) for p in sorted({r["participants"] for r in rs}))
            print(f"| {L}{' (boss)' if L % 5 == 0 else ''} | {len(rs)} | {parts} | {win_rate(rs):.0f} | "
                  f"{fmt(statistics.median(whole) if whole else None)} | {fmt(max(whole) if whole else None)} | "
                  f"{fmt(statistics.median(gaps) if gaps else None, '.2f')} | "
                  f"{fmt(statistics.mean(spins) if spins else None, '.2f')} | "
                  f"{fmt(100.0 * sum(1 for s in spins if s >= 0.999) / len(spins) if spins else None)} | "
                  f"{statistics.mean(r['kills'] for r in rs):.2f} |")
    if families:
        print()
        print("| family (Kilo) | price | matches | win % |")
        print("|---|---|---|---|")
        for k in sorted(families, key=lambda k: prices.get(k, 0)):
            print(f"| {k} | {prices.get(k, 0)} | {len(families[k])} | {win_rate(families[k]):.0f} |")
    if duels:
        print()
        print("| Giga vs Kilo | duels | Giga wins % |")
        print("|---|---|---|")
        for (gid, kid), rs in sorted(duels.items()):
            g = sum(1 for r in rs if (r["rank"] == 1) == (r["gyro"] == gid))
            print(f"| {gid} vs {kid} | {len(rs)} | {100.0 * g / len(rs):.0f} |")
    if failed:
        print(f"\n{len(failed)} runs did not end: {', '.join(sorted(failed)[:10])}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
