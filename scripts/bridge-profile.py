#!/usr/bin/env python3
"""Measures a running simulated bridge from the outside: start-up, CPU, resident memory and frames.

Runs ecs-host (under the current display; start it under xvfb-run) for a while and prints, as JSON:
  - scenesReadyMs: process launch to the scenes being ready, by the time the host reports for it;
    mainToScenesReadyMs: the same from the start of the host's main(), as the host counts it;
  - firstModuleLineMs: process start to the module's first log line;
  - cpuPercent: CPU of the host process (all threads) between --from and --to seconds, in % of one
    core; guiThreadPercent: the same for its main thread;
  - rssMiB: resident memory at --from and at --to, and its growth in %;
  - framesPerSecond: frames the scene graph rendered between --from and --to (QSG_RENDER_TIMING);
    renderMsPerSecond: the render thread's milliseconds for them per second, and
    slowFramesPerSecond: those of them that took over twice the median (the frames that repainted
    a chart scene, where the others only put the window together again);
  - busiestThreadsPercent: the threads that used the most CPU in that time, by name and id;
  - exitSeconds: from the moment the host is told to quit to the end of its process (what it still
    writes, such as the logbook's backlog of sentences, and its teardown);
  - load: the load average at the start and the end (the machine may be shared);
  - with --memory-every S: memorySamples, the resident memory every S seconds from --from to --to,
    and memoryGrowthKiB, the kinds of mapping that grew most in that time ([heap]: the main
    allocator arena; [anon]: the other threads' arenas, large blocks, Mesa's buffers; memfd:JSGCHeap:
    the QML engine's heap; files by name).

With --targets N, the bridge replays a capture of N AIS vessels, each reporting every --period
seconds, with own ship's position, course and heading once a second, until --to; without, own
ship sails and the scenario traffic moves (the bridge at rest). A replay also gives, from the
host's report at quit (--drain seconds after the capture's end, by the replay's own clock):
replayFinished and replaySeconds, whether the whole capture went out and in how many seconds
(more than --to: the bridge fell behind the capture's rate); aisDelivered, the AIS sentences the
replay delivered; aisTaken, those the module gave the chart engine's AIS receiver; and
everyLineTaken, true when the whole capture went out and the module took every AIS sentence. The bridge is measured as it runs after its first
start (the licence no longer shown at start) unless --first-start is given.

  xvfb-run -a -s "-screen 0 1920x1080x24" scripts/bridge-profile.py --host build/rel/bin/ecs-host \
      --from 15 --to 45
  xvfb-run -a -s "-screen 0 1920x1080x24" scripts/bridge-profile.py --host build/rel/bin/ecs-host \
      --targets 1000 --period 5 --from 120 --to 600
"""

import argparse
import datetime
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def armour(bits):
    """Six-bit ASCII armouring of an AIS payload."""
    bits += "0" * (-len(bits) % 6)
    out = []
    for i in range(0, len(bits), 6):
        value = int(bits[i:i + 6], 2)
        out.append(chr(value + 48 + (8 if value > 39 else 0)))
    return "".join(out)


def field(value, width):
    return format(value & ((1 << width) - 1), "0%db" % width)


def checksum(body):
    total = 0
    for char in body:
        total ^= ord(char)
    return "%02X" % total


def sentence(body, lead="$"):
    return "%s%s*%s" % (lead, body, checksum(body))


def position_report(mmsi, lat, lon, sog, cog, second):
    bits = (field(1, 6) + field(0, 2) + field(mmsi, 30) + field(0, 4) + field(-128, 8)
            + field(int(sog * 10), 10) + field(0, 1) + field(int(round(lon * 600000)), 28)
            + field(int(round(lat * 600000)), 27) + field(int(cog * 10), 12) + field(int(cog) % 360, 9)
            + field(second % 60, 6) + field(0, 2) + field(0, 3) + field(0, 1) + field(0, 19))
    return sentence("AIVDM,1,1,,A,%s,0" % armour(bits), "!")


def nmea_angle(value, degree_digits):
    hemisphere = value >= 0
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60
    return ("%0*d%07.4f" % (degree_digits, degrees, minutes)), hemisphere


def own_ship(second, lat, lon, clock=None):
    """Own ship's sentences of one second; with clock (the UTC date and time of second 0), an RMC
    with that date and time too."""
    stamp = "%02d%02d%02d.00" % ((second // 3600) % 24, (second // 60) % 60, second % 60)
    la, north = nmea_angle(lat, 2)
    lo, east = nmea_angle(lon, 3)
    lines = [
        sentence("GPGGA,%s,%s,%s,%s,%s,1,08,0.9,10.0,M,40.0,M,," % (stamp, la, "N" if north else "S", lo,
                                                                     "E" if east else "W")),
        sentence("GPVTG,45.0,T,,M,10.0,N,18.5,K,A"),
        sentence("HEHDT,45.0,T"),
    ]
    if clock is not None:
        now = clock + datetime.timedelta(seconds=second)
        lines.append(sentence("GPRMC,%s,A,%s,%s,%s,%s,10.0,45.0,%s,,,A" % (
            now.strftime("%H%M%S.00"), la, "N" if north else "S", lo, "E" if east else "W", now.strftime("%d%m%y"))))
    return lines


def write_capture(path, targets, period, seconds, clock=None):
    """Own ship once a second and each of the targets once every period, spread over the second."""
    lat0, lon0 = 60.10, 4.85
    per_second = max(1, int(math.ceil(targets / period)))
    with open(path, "w") as out:
        for second in range(seconds):
            for line in own_ship(second, lat0 + second * 0.00005, lon0 + second * 0.0001, clock):
                out.write(line + "\r\n")
            first = (second % period) * per_second
            for index in range(first, min(first + per_second, targets)):
                angle = index * 2.399963
                radius = 0.02 + 0.3 * math.sqrt(index / max(targets, 1))
                lat = lat0 + radius * math.cos(angle)
                lon = lon0 + 2 * radius * math.sin(angle)
                out.write(position_report(211000000 + index, lat, lon, 8.0, (index * 37) % 360, second) + "\r\n")
    return per_second + (4 if clock is not None else 3)


def cpu_ticks(pid, tid=None):
    path = "/proc/%d/stat" % pid if tid is None else "/proc/%d/task/%d/stat" % (pid, tid)
    with open(path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def thread_ticks(pid):
    """CPU ticks of each thread, by thread id, with the thread's name."""
    ticks = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as comm:
                name = comm.read().strip()
            ticks[int(tid)] = (name, cpu_ticks(pid, int(tid)))
        except (OSError, IndexError):
            pass
    return ticks


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def smaps_groups(pid):
    """Resident KiB of the process's mappings by kind: the brk heap, anonymous mappings (malloc's
    thread arenas, the JavaScript heap, Mesa's buffers), stacks, and each mapped file by name."""
    groups = {}
    name = None
    try:
        with open("/proc/%d/smaps" % pid) as smaps:
            for line in smaps:
                head = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    path = head[5] if len(head) > 5 else ""
                    if path.startswith("["):
                        name = path if not path.startswith("[stack") else "[stack]"
                    elif path:
                        name = os.path.basename(path)
                    else:
                        name = "[anon]"
                elif head and head[0] == "Rss:" and name is not None:
                    groups[name] = groups.get(name, 0) + int(head[1])
    except OSError:
        pass
    return groups


def sample_memory(host, started, start, end, every):
    """(seconds, RSS MiB, mappings) every `every` seconds from `start` until `end`."""
    samples = []
    mark = start
    while mark < end and host.poll() is None:
        samples.append((round(time.monotonic() - started), rss_mib(host.pid), smaps_groups(host.pid)))
        mark += every
        while time.monotonic() - started < min(mark, end) - 0.5 and host.poll() is None:
            time.sleep(0.05)
    return samples


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def accept_licence(host, bridge, env, sync_clock=False):
    """The bridge as it runs every day: after a first start, with the licence dialog no longer shown
    at start (it blurs the whole window while it stands); with sync_clock, setting the clock from
    GNSS when they differ by more than five seconds."""
    config = os.path.join(bridge, "config", "application-ecs", "current_config", "ecs.json")
    if not os.path.exists(config):
        subprocess.run([os.path.abspath(host), "--root", bridge, "--quit-after", "5"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(config) as source:
        settings = json.load(source)
    settings["SHOW_LICENSE_ON_START"] = False
    if sync_clock:
        settings["SYNC_TIME_IF_5_SEC_DIFF"] = True
    with open(config, "w") as target:
        json.dump(settings, target, indent=4)


def taken_counts(report_path, capture_lines):
    """What the replay delivered and what the module took, from the host's report at quit."""
    try:
        with open(report_path) as source:
            report = json.load(source)
    except (OSError, ValueError):
        return {"everyLineTaken": None}
    nmea = report.get("nmea", {})
    if "ais" not in nmea or "aisSentencesGiven" not in report:
        return {"everyLineTaken": None}  # a host that does not count them
    delivered = nmea["ais"]
    taken = report["aisSentencesGiven"]
    finished = nmea.get("lines", 0) == capture_lines
    return {"replayFinished": finished, "replaySeconds": nmea.get("seconds"), "linesDelivered": nmea.get("lines", 0),
            "captureLines": capture_lines, "aisDelivered": delivered, "aisTaken": taken,
            "everyLineTaken": finished and taken == delivered}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", required=True, help="the ecs-host program")
    parser.add_argument("--root", help="the bridge's root folder (default: a temporary one, reused per run)")
    parser.add_argument("--from", dest="start", type=float, default=15.0, help="seconds after start")
    parser.add_argument("--to", dest="end", type=float, default=45.0, help="seconds after start")
    parser.add_argument("--targets", type=int, default=0, help="AIS vessels replayed (0: own ship sails)")
    parser.add_argument("--period", type=int, default=5, help="seconds between a vessel's reports")
    parser.add_argument("--drain", type=float, default=15.0,
                        help="with --targets: seconds from the capture's end to the quit, for what is in flight")
    parser.add_argument("--keep", action="store_true", help="keep the host's output in the root folder")
    parser.add_argument("--memory-every", type=float, default=0.0,
                        help="also sample resident memory by mapping kind every so many seconds from --from to --to "
                             "(memoryGrowthKiB: the kinds that grew most; memorySamples: RSS over time)")
    parser.add_argument("--gnss-clock-offset", type=float, default=None,
                        help="with --targets: own ship's GNSS also sends RMC with a clock this many seconds off "
                             "the machine's, and the module sets the clock from GNSS (clockSets: the times it ran "
                             "the stand-in maintenance tool's time_set)")
    parser.add_argument("--first-start", action="store_true",
                        help="measure a first start, with the licence dialog over the blurred window")
    args = parser.parse_args()

    root = args.root or tempfile.mkdtemp(prefix="bridge-profile-")
    os.makedirs(root, exist_ok=True)
    report_path = os.path.join(root, "report.json")
    command = [os.path.abspath(args.host), "--root", os.path.join(root, "bridge"),
               "--quit-after", str(int(args.end + (args.drain if args.targets else 3)))]
    capture_lines = 0
    if args.targets:
        capture = os.path.join(root, "capture.nmea")
        clock = None
        if args.gnss_clock_offset is not None:
            clock = datetime.datetime.utcnow() + datetime.timedelta(seconds=args.gnss_clock_offset)
        rate = write_capture(capture, args.targets, args.period, int(args.end), clock)
        with open(capture) as lines:
            capture_lines = sum(1 for _ in lines)
        if os.path.exists(report_path):
            os.remove(report_path)
        command += ["--nmea", capture, "--nmea-rate", str(rate), "--report", report_path]
    env = dict(os.environ)
    env.setdefault("QTWEBENGINE_DISABLE_SANDBOX", "1")
    env.setdefault("LSAN_OPTIONS", "detect_leaks=0")
    env["QSG_RENDER_TIMING"] = "1"
    env["QT_MESSAGE_PATTERN"] = "%{time process} %{category} %{message}"
    if not args.first_start:
        accept_licence(args.host, os.path.join(root, "bridge"), env, args.gnss_clock_offset is not None)
    calls_path = os.path.join(root, "bridge", "vlm-maintenance.calls")
    if os.path.exists(calls_path):
        os.remove(calls_path)
    stdout_path = os.path.join(root, "host.out")
    stderr_path = os.path.join(root, "host.err")
    load_before = load()
    started_wall = datetime.datetime.now()
    started = time.monotonic()
    with open(stdout_path, "w") as out, open(stderr_path, "w") as err:
        host = subprocess.Popen(command, stdout=out, stderr=err, env=env)
        samples = {}
        memory = []
        for mark in (args.start, args.end):
            while time.monotonic() - started < mark and host.poll() is None:
                time.sleep(0.05)
            if host.poll() is not None:
                break
            samples[mark] = (time.monotonic(), cpu_ticks(host.pid), cpu_ticks(host.pid, host.pid), rss_mib(host.pid),
                             thread_ticks(host.pid))
            if mark == args.start and args.memory_every > 0:
                memory = sample_memory(host, started, args.start, args.end, args.memory_every)
        host.wait()
        ended = time.monotonic() - started
    load_after = load()

    with open(stdout_path) as out:
        printed = out.read()
    ready = re.search(r"scenesReady after (\d+) ms", printed)
    ready_at = re.search(r"scenesReady at (\d+) ms since the epoch", printed)
    quit = re.search(r"quit after (\d+) ms", printed)
    first_line_ms = None
    frames = 0
    frame_ms = []
    with open(stderr_path, errors="replace") as err:
        for line in err:
            stamp = re.match(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}) \w+ \[", line)
            if stamp and first_line_ms is None:
                when = datetime.datetime.strptime(stamp.group(1), "%Y-%m-%dT%H:%M:%S.%f")
                first_line_ms = int((when - started_wall).total_seconds() * 1000)
            frame = re.match(r"\s*(\d+\.\d+) qt\.scenegraph\.time\.renderloop Frame rendered.* in (\d+)ms", line)
            if frame and args.start <= float(frame.group(1)) <= args.end:
                frames += 1
                frame_ms.append(int(frame.group(2)))

    result = {"command": command, "loadBefore": load_before, "loadAfter": load_after,
              "scenesReadyMs": int(int(ready_at.group(1)) - started_wall.timestamp() * 1000) if ready_at else None,
              "mainToScenesReadyMs": int(ready.group(1)) if ready else None, "firstModuleLineMs": first_line_ms,
              "exitSeconds": round(ended - int(quit.group(1)) / 1000.0, 1) if quit else None}
    if len(samples) == 2:
        (t0, cpu0, gui0, rss0, threads0), (t1, cpu1, gui1, rss1, threads1) = samples[args.start], samples[args.end]
        ticks = os.sysconf("SC_CLK_TCK") * (t1 - t0)
        median_ms = sorted(frame_ms)[len(frame_ms) // 2] if frame_ms else 0
        busiest = sorted(((used - threads0.get(tid, (name, 0))[1], name, tid) for tid, (name, used) in threads1.items()),
                         reverse=True)[:6]
        result.update({
            "cpuPercent": round(100.0 * (cpu1 - cpu0) / ticks, 1),
            "guiThreadPercent": round(100.0 * (gui1 - gui0) / ticks, 1),
            "rssMiB": [round(rss0, 1), round(rss1, 1)],
            "rssGrowthPercent": round(100.0 * (rss1 - rss0) / rss0, 1),
            "framesPerSecond": round(frames / (args.end - args.start), 2),
            "renderMsPerSecond": round(sum(frame_ms) / (args.end - args.start), 1),
            "slowFramesPerSecond": round(sum(1 for ms in frame_ms if ms > 2 * median_ms) / (args.end - args.start), 2),
            "busiestThreadsPercent": {"%s/%d" % (name, tid): round(100.0 * used / ticks, 1)
                                      for used, name, tid in busiest if used > 0},
        })
    if args.targets:
        result.update(taken_counts(report_path, capture_lines))
    if args.gnss_clock_offset is not None:
        try:
            with open(calls_path) as calls:
                result["clockSets"] = sum(1 for line in calls if "\ttime_set\t" in line)
        except OSError:
            result["clockSets"] = 0
    if quit:
        result["quitOnTime"] = result["exitSeconds"] is not None and result["exitSeconds"] < 10
    if len(memory) >= 2:
        first, last = memory[0][2], memory[-1][2]
        grown = sorted(((last.get(k, 0) - first.get(k, 0), k) for k in set(first) | set(last)), reverse=True)
        result["memoryGrowthKiB"] = {k: d for d, k in grown[:8] if d}
        result["memorySamples"] = [[t, round(rss, 1)] for t, rss, _ in memory]
    print(json.dumps(result, indent=1))
    if not args.keep and not args.root:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
