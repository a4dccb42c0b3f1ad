// Processor time of a browser's processes by kind, from /proc: for the
// benchmarks, which divide it by the frames presented meanwhile.
const fs = require('node:fs');

const ticksPerMillisecond = 100 / 1000;   // USER_HZ

// Milliseconds of processor time of each kind of process (browser,
// gpu-process, renderer, utility, …) under the process `rootPid`.
function processTimes(rootPid) {
  const processes = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = (cmdline.match(/--type=([a-z-]+)/) || [, 'browser'])[1];
      processes.set(+entry, { ppid: +fields[1], type, ms: (+fields[11] + +fields[12]) / ticksPerMillisecond });
    } catch {
      // the process ended meanwhile
    }
  }
  const under = (pid) => pid === rootPid || (processes.has(pid) && under(processes.get(pid).ppid));
  const times = {};
  for (const [pid, info] of processes) if (under(pid)) times[info.type] = (times[info.type] || 0) + info.ms;
  return times;
}

// "gpu-process 15.2, renderer 9.1, …": the time each kind spent between two
// readings, per frame.
function perFrame(before, after, frames) {
  return Object.keys(after).filter((type) => type !== 'zygote').sort()
    .map((type) => `${type} ${((after[type] - (before[type] || 0)) / frames).toFixed(1)}`).join(', ');
}

module.exports = { processTimes, perFrame };
